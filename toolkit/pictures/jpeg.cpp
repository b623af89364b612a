#include "jpeg.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return; ours jumps back
// to the setjmp of the phase that is running. Warnings (corrupt or truncated data, which
// libjpeg would otherwise paper over with grey) are treated as errors too.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, manager->message);
  std::longjmp(manager->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) OnError(cinfo);  // a warning: the data is damaged
}

void OnOutput(j_common_ptr) {}  // nothing goes to stderr

// A crafted progressive file can carry thousands of tiny scans and take minutes to decode.
void OnProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->is_decompressor && d->input_scan_number > 1000) {
    std::strcpy(reinterpret_cast<ErrorManager*>(cinfo->err)->message, "Too many scans");
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
  }
}

// Everything libjpeg touches lives in this trivially destructible record, so a longjmp never
// skips a C++ destructor. Each phase below sets its own jump target and holds no C++ objects.
struct Decoder {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  jpeg_progress_mgr progress;
};

constexpr J_COLOR_SPACE kOutputSpace =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;  // = QImage::Format_RGB32

// Reads the header, checks the size, starts decompression. False on any fault.
bool Start(Decoder& d, const unsigned char* data, unsigned long size) {
  if (setjmp(d.errors.jump)) return false;
  jpeg_create_decompress(&d.cinfo);
  d.cinfo.mem->max_memory_to_use = 512L * 1024 * 1024;
  d.cinfo.progress = &d.progress;
  jpeg_mem_src(&d.cinfo, data, size);
  jpeg_read_header(&d.cinfo, TRUE);
  const qint64 w = d.cinfo.image_width, h = d.cinfo.image_height;
  if (w < 1 || h < 1 || w > kJpegMaxSide || h > kJpegMaxSide || w * h > kJpegMaxPixels) {
    std::snprintf(d.errors.message, sizeof d.errors.message,
                  "Picture size %lldx%lld is not supported", static_cast<long long>(w),
                  static_cast<long long>(h));
    return false;
  }
  d.cinfo.out_color_space = kOutputSpace;
  jpeg_start_decompress(&d.cinfo);
  return true;
}

// Decodes every row into `pixels` (rows `stride` bytes apart). False on any fault.
bool ReadRows(Decoder& d, unsigned char* pixels, qsizetype stride) {
  if (setjmp(d.errors.jump)) return false;
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    JSAMPROW row = pixels + stride * d.cinfo.output_scanline;
    jpeg_read_scanlines(&d.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data, QString* error) {
  auto fail = [error](const char* message) {
    if (error) *error = QString::fromLatin1(message);
    return QImage();
  };
  if (data.isEmpty()) return fail("Empty JPEG data");

  Decoder d;
  std::memset(&d, 0, sizeof d);
  d.cinfo.err = jpeg_std_error(&d.errors.base);
  d.errors.base.error_exit = OnError;
  d.errors.base.emit_message = OnMessage;
  d.errors.base.output_message = OnOutput;
  d.progress.progress_monitor = OnProgress;

  QImage image;
  bool ok = Start(d, reinterpret_cast<const unsigned char*>(data.constData()),
                  static_cast<unsigned long>(data.size()));
  if (ok) {
    image = QImage(static_cast<int>(d.cinfo.output_width), static_cast<int>(d.cinfo.output_height),
                   QImage::Format_RGB32);
    if (image.isNull()) {
      std::strcpy(d.errors.message, "Not enough memory for the picture");
      ok = false;
    } else {
      ok = ReadRows(d, image.bits(), image.bytesPerLine());
    }
  }
  jpeg_destroy_decompress(&d.cinfo);  // safe on a record that was never created (mem is null)
  if (!ok) return fail(d.errors.message);
  if (error) error->clear();
  return image;
}
