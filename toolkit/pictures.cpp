#include "pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "handler.h"
#include "jpeg.h"

QImage LoadPicture(const QString& path, TPictureKind kind) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw ToolkitError{QStringLiteral("Picture %1 not found").arg(path)};
  const QByteArray data = file.readAll();
  QString error;
  QImage image;
  switch (kind) {
    case TPictureKind::Jpeg:
      image = DecodeJpeg(data, &error);
      break;
    case TPictureKind::Bitmap: {
      QBuffer buffer;
      buffer.setData(data);
      QImageReader reader(&buffer, "bmp");
      image = reader.read();
      if (image.isNull()) error = reader.errorString();
      break;
    }
  }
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
