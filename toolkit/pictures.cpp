#include "pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "handler.h"
#include "jpeg.h"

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

QIcon ProgramIcon(const QString& path) {
  const QImage image = LoadPictureOrBlank(path, TPictureKind::Png);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QImage OpaquePicture(const QImage& picture) {
  if (picture.isNull()) return QImage();
  if (picture.format() == QImage::Format_RGB32) return picture;
  QImage opaque(picture.size(), QImage::Format_RGB32);
  if (opaque.isNull()) return QImage();
  // Qt shares a conversion of more than 2^17 pixels out to its pool; strips stay below that.
  const int rows = std::max(1, (1 << 16) / std::max(1, picture.width()));
  for (int top = 0; top < picture.height(); top += rows) {
    const int count = std::min(rows, picture.height() - top);
    if (picture.width() > (1 << 16)) {  // a row alone is too wide: pixel by pixel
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

namespace {
// Fixed-point weights of the source pixels that make up one target pixel along one axis.
constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

struct Taps {
  int first = 0;             // first source index
  std::vector<int> weights;  // one per source index from `first`, summing to kWeightOne
};

// For each of `to` target pixels, the source pixels of `from` it takes and their weights.
std::vector<Taps> AxisTaps(int from, int to) {
  std::vector<Taps> taps(static_cast<size_t>(to));
  const double scale = double(from) / to;
  for (int i = 0; i < to; ++i) {
    Taps& tap = taps[static_cast<size_t>(i)];
    std::vector<double> weights;
    if (to <= from) {  // shrinking: the average of the source span the pixel covers
      const double start = i * scale, end = (i + 1) * scale;
      tap.first = std::min(from - 1, static_cast<int>(start));
      const int last =
          std::min(from - 1, std::max(tap.first, static_cast<int>(std::ceil(end)) - 1));
      for (int s = tap.first; s <= last; ++s)
        weights.push_back(std::max(0.0, std::min(end, s + 1.0) - std::max(start, double(s))));
    } else {  // growing: between the two nearest source pixels
      const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, from - 1.0);
      tap.first = std::min(from - 1, static_cast<int>(centre));
      const double f = centre - tap.first;
      weights.push_back(1.0 - f);
      if (tap.first + 1 < from) weights.push_back(f);
    }
    double sum = 0;
    for (double w : weights) sum += w;
    int given = 0;
    size_t largest = 0;
    for (size_t k = 0; k < weights.size(); ++k) {
      tap.weights.push_back(sum > 0 ? static_cast<int>(weights[k] / sum * kWeightOne + 0.5) : 0);
      given += tap.weights.back();
      if (tap.weights[k] > tap.weights[largest]) largest = k;
    }
    tap.weights[largest] += kWeightOne - given;  // rounding: the weights sum exactly to one
  }
  return taps;
}

// Flat copies of an axis's taps, which the inner loops read without chasing a vector apiece.
struct FlatTaps {
  std::vector<int> first, count, offset;
  std::vector<std::uint32_t> weights;
};

FlatTaps Flatten(const std::vector<Taps>& taps) {
  FlatTaps flat;
  for (const Taps& tap : taps) {
    flat.first.push_back(tap.first);
    flat.count.push_back(static_cast<int>(tap.weights.size()));
    flat.offset.push_back(static_cast<int>(flat.weights.size()));
    for (int w : tap.weights) flat.weights.push_back(static_cast<std::uint32_t>(w));
  }
  return flat;
}
}  // namespace

QImage ScalePicture(const QImage& picture, QSize size) {
  if (picture.isNull() || size.isEmpty()) return QImage();
  const QImage source = OpaquePicture(picture);
  if (source.isNull()) return QImage();
  if (source.size() == size) return source;
  QImage scaled(size, QImage::Format_RGB32);
  if (scaled.isNull()) return QImage();
  try {
    const int from = source.width(), to = size.width();
    const FlatTaps across = Flatten(AxisTaps(from, to));
    const std::vector<Taps> down = AxisTaps(source.height(), size.height());
    // One source-wide row, the weighted sum of the source rows a target row takes, a plane per
    // channel; then each target pixel the weighted sum of its columns of that row.
    std::vector<std::uint32_t> red(static_cast<size_t>(from)), green(red.size()), blue(red.size());
    for (int y = 0; y < size.height(); ++y) {
      const Taps& vertical = down[static_cast<size_t>(y)];
      std::fill(red.begin(), red.end(), 0u);
      std::fill(green.begin(), green.end(), 0u);
      std::fill(blue.begin(), blue.end(), 0u);
      for (size_t k = 0; k < vertical.weights.size(); ++k) {
        const auto* line =
            reinterpret_cast<const QRgb*>(source.constScanLine(vertical.first + int(k)));
        const std::uint32_t weight = static_cast<std::uint32_t>(vertical.weights[k]);
        std::uint32_t* r = red.data();
        std::uint32_t* g = green.data();
        std::uint32_t* b = blue.data();
        for (int x = 0; x < from; ++x) {
          const QRgb pixel = line[x];
          r[x] += ((pixel >> 16) & 0xFF) * weight;
          g[x] += ((pixel >> 8) & 0xFF) * weight;
          b[x] += (pixel & 0xFF) * weight;
        }
      }
      auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(y));
      for (int x = 0; x < to; ++x) {
        const int first = across.first[size_t(x)], count = across.count[size_t(x)];
        const std::uint32_t* weights = across.weights.data() + across.offset[size_t(x)];
        // Each channel sum is below 256 * 2^14 after one axis; 64 bits hold the second.
        std::uint64_t r = 0, g = 0, b = 0;
        for (int k = 0; k < count; ++k) {
          const std::uint64_t weight = weights[k];
          r += red[size_t(first + k)] * weight;
          g += green[size_t(first + k)] * weight;
          b += blue[size_t(first + k)] * weight;
        }
        constexpr int shift = 2 * kWeightBits;
        constexpr std::uint64_t half = std::uint64_t(1) << (shift - 1);
        out[x] = qRgb(int((r + half) >> shift), int((g + half) >> shift), int((b + half) >> shift));
      }
    }
  } catch (const std::bad_alloc&) {
    return QImage();
  }
  return scaled;
}

QRgb KeyColour(const QImage& picture) {
  return picture.pixel(0, picture.height() - 1) | 0xFF000000u;
}

void ClearKeyColour(QImage& image, QRgb key) {
  if (image.format() == QImage::Format_RGB32)
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] | 0xFF000000u) == key) row[x] = 0;
  }
}
