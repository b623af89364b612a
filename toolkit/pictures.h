#pragma once
// Pictures built into a program with Qt's resource system, loaded by their kind: JPEG through
// our libjpeg-turbo decoder, Windows bitmaps through Qt. Opens no files and caches nothing.
#include <QByteArray>
#include <QImage>
#include <QString>

enum class TPictureKind { Jpeg, Bitmap };

// A picture of `kind` from its bytes: a null image on any fault, with `error` (when given) saying
// why. It never exits and takes no memory for sizes the decoders refuse.
QImage DecodePicture(const QByteArray& data, TPictureKind kind, QString* error = nullptr);

// The picture at resource `path` (":/..."); throws ToolkitError when it is missing or damaged.
QImage LoadPicture(const QString& path, TPictureKind kind);

// The same, but a blank (null) picture instead of an error: for window definitions, which run
// outside any handler and must not fail.
QImage LoadPictureOrBlank(const QString& path, TPictureKind kind);
