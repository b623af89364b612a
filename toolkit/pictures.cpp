#include "pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "handler.h"
#include "jpeg.h"

QImage DecodePicture(const QByteArray& data, TPictureKind kind, QString* error) {
  QImage image;
  QString why;
  switch (kind) {
    case TPictureKind::Jpeg:
      image = DecodeJpeg(data, &why);
      break;
    case TPictureKind::Bitmap: {
      QBuffer buffer;
      buffer.setData(data);
      QImageReader reader(&buffer, "bmp");
      image = reader.read();
      if (image.isNull()) why = reader.errorString();
      break;
    }
  }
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
