/*
 * Turns picture bytes into images and prepares images for drawing. DecodePicture picks a decoder
 * by kind and reports a fault as a null image with a reason; LoadPicture turns that into an
 * exception, and LoadPictureOrBlank turns the exception back into a null image. The remaining
 * functions work on decoded images and keep no state between calls.
 */
#include "pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>

#include "jpeg.h"
#include "toolkiterror.h"
#include "workarounds.h"

QImage DecodePicture(const QByteArray& data, TPictureKind kind, QString* error) {
  QImage image;
  QString why;
  switch (kind) {
    case TPictureKind::Jpeg: image = DecodeJpeg(data, &why); break;
    case TPictureKind::Bitmap:
    case TPictureKind::Png: {
      QBuffer buffer;
      buffer.setData(data);
      QImageReader reader(&buffer, kind == TPictureKind::Png ? "png" : "bmp");
      // Qt's built-in reader for the named format, without first loading every image plugin to
      // ask whether one of them would rather read it.
      reader.setAutoDetectImageFormat(false);
      image = reader.read();
      if (image.isNull()) why = reader.errorString();
      break;
    }
  }
  // Written on success too, so text left from an earlier call is cleared.
  if (error) *error = image.isNull() ? why : QString();
  return image;
}

QImage LoadPicture(const QString& path, TPictureKind kind) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw ToolkitError{QStringLiteral("Picture %1 not found").arg(path)};
  QString error;
  const QImage image = DecodePicture(file.readAll(), kind, &error);
  if (image.isNull()) throw ToolkitError{QStringLiteral("Picture %1: %2").arg(path, error)};
  return image;
}

QImage LoadPictureOrBlank(const QString& path, TPictureKind kind) {
  try {
    return LoadPicture(path, kind);
  } catch (const ToolkitError&) {
    return QImage();
  }
}

QImage OpaquePicture(const QImage& picture) {
  if (picture.isNull()) return QImage();
  if (picture.format() == QImage::Format_RGB32) return picture;
  QImage opaque(picture.size(), QImage::Format_RGB32);
  if (opaque.isNull()) return QImage();
  // Qt shares a conversion of more than 2^17 pixels out to its pool; strips stay below that.
  const bool strips = WorkaroundOn(Workaround::ConversionStrips);
  // A width of 1000 gives 65536 / 1000 = 65 rows, or 65000 pixels a strip. Without strips one pass
  // takes the whole height.
  const int rows =
      strips ? std::max(1, (1 << 16) / std::max(1, picture.width())) : picture.height();
  for (int top = 0; top < picture.height(); top += rows) {
    const int count = std::min(rows, picture.height() - top);
    // At a width of 70000 the division gives 0, raised to 1 row, so top advances by one and this
    // branch handles each row.
    if (strips && picture.width() > (1 << 16)) {  // a row alone is too wide: pixel by pixel
      auto* to = reinterpret_cast<QRgb*>(opaque.scanLine(top));
      for (int x = 0; x < picture.width(); ++x) to[x] = picture.pixel(x, top) | 0xFF000000u;
      continue;
    }
    const QImage strip =
        picture.copy(0, top, picture.width(), count).convertToFormat(QImage::Format_RGB32);
    if (strip.isNull()) return QImage();
    for (int y = 0; y < count; ++y) {
      const auto* from = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
      auto* to = reinterpret_cast<QRgb*>(opaque.scanLine(top + y));
      for (int x = 0; x < picture.width(); ++x) to[x] = from[x] | 0xFF000000u;
    }
  }
  return opaque;
}

QImage StretchedImage(const QImage& picture, QSize size, bool transparent) {
  QImage image = ScalePicture(picture, size);
  // The key comes from the unscaled picture, so edge pixels that scaling blended with it no longer
  // match and stay visible.
  if (transparent && !image.isNull()) ClearKeyColour(image, KeyColour(picture));
  return image;
}

// The picture must not be null, since its height of 0 would ask for row -1.
QRgb KeyColour(const QImage& picture) {
  return picture.pixel(0, picture.height() - 1) | 0xFF000000u;
}

// The key must carry alpha 0xFF, because pixels are compared with theirs forced to that:
// 0x80FF00FF matches the key 0xFFFF00FF. The match is exact, with no tolerance.
void ClearKeyColour(QImage& image, QRgb key) {
  if (image.format() == QImage::Format_RGB32)
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] | 0xFF000000u) == key) row[x] = 0;
  }
}
