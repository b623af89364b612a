// The picture loading of the layer on arbitrary bytes, taken as JPEG and as a Windows bitmap:
// a picture or a null image with a reason, and nothing else (no crash, no exit, no allocation
// beyond the sizes the decoders accept; run with -malloc_limit_mb to hold the last to account).
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "jpeg.h"
#include "pictures.h"

namespace {
void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

void Check(const QByteArray& data, TPictureKind kind) {
  QString error;
  const QImage image = DecodePicture(data, kind, &error);
  Require(image.isNull() != error.isEmpty(),
          "a null picture comes with a reason, a picture without");
  if (image.isNull()) return;
  Require(image.width() >= 1 && image.height() >= 1, "a picture has pixels");
  if (kind == TPictureKind::Jpeg) {
    Require(image.format() == QImage::Format_RGB32, "JPEG decodes to RGB32");
    Require(image.width() <= kJpegMaxSide && image.height() <= kJpegMaxSide &&
                qint64{image.width()} * image.height() <= kJpegMaxPixels,
            "JPEG within the accepted size");
  }
  // Touch every row, so a row the decoder left short or unmapped shows under ASan.
  volatile std::uint32_t sum = 0;
  for (int y = 0; y < image.height(); ++y)
    sum = sum + image.constScanLine(y)[0] + image.constScanLine(y)[image.bytesPerLine() - 1];
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  Check(bytes, TPictureKind::Jpeg);
  Check(bytes, TPictureKind::Bitmap);
  return 0;
}
