#pragma once
// Decodes baseline and progressive JPEG held in memory with libjpeg-turbo. It turns every fault
// of the data into a returned error (never an exit or a jump into the caller); it does not load
// files or know where the data comes from.
#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures larger than this in either direction, or in area, are refused before any pixel
// memory is taken.
constexpr int kJpegMaxSide = 16384;
constexpr qint64 kJpegMaxPixels = 64LL * 1024 * 1024;

// An RGB32 image, or a null image with `error` (when given) saying why.
QImage DecodeJpeg(const QByteArray& data, QString* error = nullptr);
