#include "programicon.h"

#include <QPixmap>
#include <QResource>
#include <cstring>

namespace {
constexpr quint32 kLargestSide = 1024;
}

QIcon ProgramIcon(const QString& resource) {
  QIcon icon;
  const QResource packed(resource);
  if (!packed.isValid() || packed.compressionAlgorithm() != QResource::NoCompression) return icon;
  const uchar* at = packed.data();
  qint64 left = packed.size();
  while (left >= 8) {
    quint32 side[2];
    std::memcpy(side, at, sizeof side);
    const auto [width, height] = side;
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) break;
    const qint64 bytes = qint64(width) * height * 4;
    if (left - 8 < bytes) break;
    const uchar* pixels = at + 8;
    QImage image;
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0) {
      // Read in place: the resource lives as long as the program, and nothing paints on an icon.
      image = QImage(pixels, int(width), int(height), int(width) * 4, QImage::Format_ARGB32);
    } else {
      image = QImage(int(width), int(height), QImage::Format_ARGB32);
      if (!image.isNull()) std::memcpy(image.bits(), pixels, size_t(bytes));
    }
    // As it is: a pixmap of another format would be converted back at every window's creation.
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
    at += 8 + bytes;
    left -= 8 + bytes;
  }
  return icon;
}
