#include "pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "handlererrors.h"
#include "jpeg.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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
  // Success empties the caller's string, so text from an earlier failure does not linger.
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
    // Only ToolkitError becomes a blank; std::bad_alloc would pass through, and
    // PicturesAheadWork::Run catches it.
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
  // At width 1000 a strip has 65536 / 1000 = 65 rows, or 65,000 pixels; the last strip takes what
  // is left.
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
    if (tap.weights[largest] < 0) {
      // Many small weights all rounded up: share the rounding out along the span instead, so
      // that none is negative.
      double reached = 0;
      int before = 0;
      for (size_t k = 0; k < weights.size(); ++k) {
        reached += sum > 0 ? weights[k] / sum : 0;
        const int now =
            k + 1 == weights.size() ? kWeightOne : static_cast<int>(reached * kWeightOne + 0.5);
        tap.weights[k] = std::max(0, now - before);
        before += tap.weights[k];
      }
    }
  }
  return taps;
}

// An SSE2 register: eight 16-bit channels (two pixels) or four 32-bit sums (one pixel).
#if defined(__SSE2__)
using Lanes = __m128i;
#endif

// The weights of one target pixel's taps, two to a 32-bit word (low half first), an even number
// of taps per pixel: the shape of SSE2's multiply-and-add of 16-bit pairs.
std::uint32_t WeightPair(int first, int second) {
  return static_cast<std::uint16_t>(first) |
         (std::uint32_t(static_cast<std::uint16_t>(second)) << 16);
}
}  // namespace

struct PictureScaler::Plan {
  int acrossTaps = 0;                        // taps per target column, even
  std::vector<int> acrossFirst;              // per target column
  std::vector<std::uint32_t> acrossWeights;  // acrossTaps / 2 pairs per target column
  int downMost = 0;                          // the most taps of any target row
  std::vector<int> downFirst, downCount;
  std::vector<std::uint32_t> downWeights;  // per target row, its taps padded to even, in pairs
  std::vector<int> downOffset;             // where each target row's pairs start
};

PictureScaler::PictureScaler(const QImage& picture, QSize size) {
  if (picture.isNull() || size.isEmpty()) return;
  try {
    source_ = OpaquePicture(picture);
    if (source_.isNull()) return;
    auto plan = std::make_shared<Plan>();
    const std::vector<Taps> across = AxisTaps(source_.width(), size.width());
    for (const Taps& tap : across)
      plan->acrossTaps = std::max(plan->acrossTaps, int(tap.weights.size()));
    plan->acrossTaps += plan->acrossTaps % 2;
    plan->acrossWeights.reserve(across.size() * size_t(plan->acrossTaps / 2));
    for (const Taps& tap : across) {
      plan->acrossFirst.push_back(tap.first);
      for (int k = 0; k < plan->acrossTaps; k += 2) {
        auto weight = [&tap](int i) {
          return i < int(tap.weights.size()) ? tap.weights[size_t(i)] : 0;
        };
        plan->acrossWeights.push_back(WeightPair(weight(k), weight(k + 1)));
      }
    }
    const std::vector<Taps> down = AxisTaps(source_.height(), size.height());
    for (const Taps& tap : down) {
      const int count = int(tap.weights.size());
      plan->downMost = std::max(plan->downMost, count);
      plan->downFirst.push_back(tap.first);
      plan->downCount.push_back(count);
      plan->downOffset.push_back(int(plan->downWeights.size()));
      for (int k = 0; k < count; k += 2)
        plan->downWeights.push_back(
            WeightPair(tap.weights[size_t(k)], k + 1 < count ? tap.weights[size_t(k + 1)] : 0));
    }
    plan_ = std::move(plan);
    size_ = size;
  } catch (const std::bad_alloc&) {
    source_ = QImage();
    plan_.reset();
  }
}

PictureScaler::~PictureScaler() = default;
PictureScaler::PictureScaler(const PictureScaler&) = default;
PictureScaler& PictureScaler::operator=(const PictureScaler&) = default;

namespace {
// Source row `row`, columns from `base` on, as 16-bit channels, `count` pixels with zeros past
// the picture's right edge (the padding taps read them with weight 0). Alpha comes along
// unused: the result is made opaque.
void Widen(const QImage& source, int row, int base, int count, std::int16_t* into) {
  const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(row)) + base;
  const int real = std::max(0, std::min(count, source.width() - base));
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= real; i += 4) {
    const Lanes four = _mm_loadu_si128(reinterpret_cast<const Lanes*>(line + i));
    _mm_storeu_si128(reinterpret_cast<Lanes*>(into + 4 * i),
                     _mm_unpacklo_epi8(four, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<Lanes*>(into + 4 * i + 8),
                     _mm_unpackhi_epi8(four, _mm_setzero_si128()));
  }
#endif
  for (; i < real; ++i)
    for (int c = 0; c < 4; ++c) into[4 * i + c] = std::int16_t((line[i] >> (8 * c)) & 0xFF);
  std::fill(into + 4 * real, into + 4 * count, std::int16_t(0));
}

// One widened source row scaled across into `even` columns: column x sums `pairs` pairs of
// pixels from widened[offset[x]] with the weight pairs weights[x * pairs ...]. `Pairs` fixes
// their number where it is known (growing takes one pair), 0 leaves it to `pairs`.
template <int Pairs>
void ScaleAcross(const std::int16_t* widened, const int* offset, const std::uint32_t* weights,
                 int pairs, int even, std::int16_t* low, std::int16_t* high) {
  if (Pairs) pairs = Pairs;
#if defined(__SSE2__)
  const Lanes mask = _mm_set1_epi32(kWeightOne - 1);
  auto column = [&](int x) {
    const std::int16_t* from = widened + offset[x];
    const std::uint32_t* weight = weights + size_t(x) * size_t(pairs);
    Lanes sum = _mm_setzero_si128();
    for (int k = 0; k < pairs; ++k) {
      const Lanes two = _mm_loadu_si128(reinterpret_cast<const Lanes*>(from + 8 * k));
      // b0 b1 g0 g1 r0 r1 a0 a1: each channel of the two pixels side by side
      const Lanes paired = _mm_unpacklo_epi16(two, _mm_srli_si128(two, 8));
      sum = _mm_add_epi32(sum, _mm_madd_epi16(paired, _mm_set1_epi32(int(weight[k]))));
    }
    return sum;
  };
  for (int x = 0; x < even; x += 2) {
    const Lanes first = column(x), second = column(x + 1);
    _mm_storeu_si128(reinterpret_cast<Lanes*>(low + 4 * x),
                     _mm_packs_epi32(_mm_and_si128(first, mask), _mm_and_si128(second, mask)));
    _mm_storeu_si128(reinterpret_cast<Lanes*>(high + 4 * x),
                     _mm_packs_epi32(_mm_srli_epi32(first, kWeightBits),
                                     _mm_srli_epi32(second, kWeightBits)));
  }
#else
  for (int x = 0; x < even; ++x) {
    const std::int16_t* from = widened + offset[x];
    const std::uint32_t* weight = weights + size_t(x) * size_t(pairs);
    for (int c = 0; c < 4; ++c) {
      std::int32_t sum = 0;
      for (int k = 0; k < pairs; ++k) {
        sum += from[8 * k + c] * std::int32_t(weight[k] & 0xFFFF);
        sum += from[8 * k + 4 + c] * std::int32_t(weight[k] >> 16);
      }
      low[4 * x + c] = std::int16_t(sum & (kWeightOne - 1));
      high[4 * x + c] = std::int16_t(sum >> kWeightBits);
    }
  }
#endif
}

// One target row from the rows it takes, scaled across (an even number `count`, the weights
// in pairs), into `width` pixels. The result is the exact sum over both axes, as if taken in 64
// bits: with V the weights down it is 2^14 * (V . high) + (V . low), rounded at bit 28 in two
// steps that give the same as one. `Count` fixes the number of rows where it is known.
template <int Count>
void ScaleDown(const std::int16_t* const* low, const std::int16_t* const* high,
               const std::uint32_t* weights, int count, int width, QRgb* out) {
  if (Count) count = Count;
  constexpr int half = 1 << (2 * kWeightBits - 1);
#if defined(__SSE2__)
  const Lanes halves = _mm_set1_epi32(half);
  const Lanes opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  auto round = [&halves](Lanes high, Lanes low) {
    return _mm_srli_epi32(_mm_add_epi32(high,
                                        _mm_srli_epi32(_mm_add_epi32(low, halves), kWeightBits)),
                          kWeightBits);
  };
  for (int x = 0; x < width; x += 2) {
    Lanes low0 = _mm_setzero_si128(), low1 = low0, high0 = low0, high1 = low0;
    for (int k = 0; k < count; k += 2) {
      const Lanes weight = _mm_set1_epi32(int(weights[k / 2]));
      auto load = [x](const std::int16_t* row) {
        return _mm_loadu_si128(reinterpret_cast<const Lanes*>(row + 4 * x));
      };
      const Lanes la = load(low[k]), lb = load(low[k + 1]);
      const Lanes ha = load(high[k]), hb = load(high[k + 1]);
      low0 = _mm_add_epi32(low0, _mm_madd_epi16(_mm_unpacklo_epi16(la, lb), weight));
      low1 = _mm_add_epi32(low1, _mm_madd_epi16(_mm_unpackhi_epi16(la, lb), weight));
      high0 = _mm_add_epi32(high0, _mm_madd_epi16(_mm_unpacklo_epi16(ha, hb), weight));
      high1 = _mm_add_epi32(high1, _mm_madd_epi16(_mm_unpackhi_epi16(ha, hb), weight));
    }
    const Lanes words = _mm_packs_epi32(round(high0, low0), round(high1, low1));
    const Lanes bytes = _mm_or_si128(_mm_packus_epi16(words, words), opaque);
    if (x + 1 < width)
      _mm_storel_epi64(reinterpret_cast<Lanes*>(out + x), bytes);
    else
      out[x] = static_cast<QRgb>(_mm_cvtsi128_si32(bytes));
  }
#else
  for (int x = 0; x < width; ++x) {
    int channel[3] = {};
    for (int c = 0; c < 3; ++c) {
      std::int32_t lows = 0, highs = 0;
      for (int k = 0; k < count; ++k) {
        const std::int32_t weight =
            std::int32_t(k % 2 ? weights[k / 2] >> 16 : weights[k / 2] & 0xFFFF);
        lows += low[k][4 * x + c] * weight;
        highs += high[k][4 * x + c] * weight;
      }
      channel[c] = (highs + ((lows + half) >> kWeightBits)) >> kWeightBits;
    }
    out[x] = qRgb(channel[2], channel[1], channel[0]);
  }
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same two steps for the common case of growing (one pair of pixels across, two rows down)
// four pixels at a time, where the processor has AVX2; the arithmetic, and so every pixel, is
// the same. The rest of a row is left to the SSE2 steps.
#define VM_SCALE_AVX2 1
std::atomic<bool> avx2Allowed{true};
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has && avx2Allowed.load(std::memory_order_relaxed);
}

#define VM_AVX2 __attribute__((target("avx2"))) inline

// Columns x (low lane) and x + 1 (high lane) summed across: one pair of pixels each.
VM_AVX2 __m256i AcrossPairAvx2(const std::int16_t* widened, const int* offset,
                               const std::uint32_t* weights, int x) {
  const __m256i two = _mm256_inserti128_si256(
      _mm256_castsi128_si256(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(widened + offset[x]))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(widened + offset[x + 1])), 1);
  const __m256i paired = _mm256_unpacklo_epi16(two, _mm256_srli_si256(two, 8));
  const __m256i weight =
      _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi32(int(weights[x]))),
                              _mm_set1_epi32(int(weights[x + 1])), 1);
  return _mm256_madd_epi16(paired, weight);
}

VM_AVX2 void ScaleAcrossAvx2(const std::int16_t* widened, const int* offset,
                             const std::uint32_t* weights, int even, std::int16_t* low,
                             std::int16_t* high) {
  const __m256i mask = _mm256_set1_epi32(kWeightOne - 1);
  int x = 0;
  for (; x + 4 <= even; x += 4) {
    const __m256i first = AcrossPairAvx2(widened, offset, weights, x);
    const __m256i second = AcrossPairAvx2(widened, offset, weights, x + 2);
    // packed lane by lane: x, x + 2 | x + 1, x + 3; the permutation puts them in order
    const __m256i lows =
        _mm256_packs_epi32(_mm256_and_si256(first, mask), _mm256_and_si256(second, mask));
    const __m256i highs = _mm256_packs_epi32(_mm256_srli_epi32(first, kWeightBits),
                                             _mm256_srli_epi32(second, kWeightBits));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(low + 4 * x),
                        _mm256_permute4x64_epi64(lows, _MM_SHUFFLE(3, 1, 2, 0)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(high + 4 * x),
                        _mm256_permute4x64_epi64(highs, _MM_SHUFFLE(3, 1, 2, 0)));
  }
  if (x < even)
    ScaleAcross<1>(widened, offset + x, weights + x, 1, even - x, low + 4 * x, high + 4 * x);
}

VM_AVX2 __m256i RoundAvx2(__m256i high, __m256i low) {
  const __m256i halves = _mm256_set1_epi32(1 << (2 * kWeightBits - 1));
  return _mm256_srli_epi32(_mm256_add_epi32(high, _mm256_srli_epi32(_mm256_add_epi32(low, halves),
                                                                    kWeightBits)),
                           kWeightBits);
}

VM_AVX2 void ScaleDownAvx2(const std::int16_t* const* low, const std::int16_t* const* high,
                           const std::uint32_t* weights, int width, QRgb* out) {
  const __m256i weight = _mm256_set1_epi32(int(weights[0]));
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m256i la = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(low[0] + 4 * x));
    const __m256i lb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(low[1] + 4 * x));
    const __m256i ha = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(high[0] + 4 * x));
    const __m256i hb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(high[1] + 4 * x));
    // lane by lane: pixels x, x + 2 (low halves) and x + 1, x + 3 (high halves)
    const __m256i low0 = _mm256_madd_epi16(_mm256_unpacklo_epi16(la, lb), weight);
    const __m256i low1 = _mm256_madd_epi16(_mm256_unpackhi_epi16(la, lb), weight);
    const __m256i high0 = _mm256_madd_epi16(_mm256_unpacklo_epi16(ha, hb), weight);
    const __m256i high1 = _mm256_madd_epi16(_mm256_unpackhi_epi16(ha, hb), weight);
    const __m256i words = _mm256_packs_epi32(RoundAvx2(high0, low0), RoundAvx2(high1, low1));
    const __m256i bytes =
        _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_or_si128(_mm256_castsi256_si128(bytes), opaque));
  }
  if (x < width) {
    const std::int16_t* lows[2] = {low[0] + 4 * x, low[1] + 4 * x};
    const std::int16_t* highs[2] = {high[0] + 4 * x, high[1] + 4 * x};
    ScaleDown<2>(lows, highs, weights, 2, width - x, out + x);
  }
}
#undef VM_AVX2
#endif

// A row scaled across, kept while target rows still take it.
struct AcrossRow {
  int source = -1;  // the source row it was made from
  std::vector<std::int16_t> low, high;
};
}  // namespace

void AllowAvx2Scaling(bool allowed) {
#if VM_SCALE_AVX2
  avx2Allowed.store(allowed, std::memory_order_relaxed);
#else
  (void)allowed;
#endif
}

bool PictureScaler::Draw(const QRect& area, QImage& into) const {
  if (!plan_ || !QRect(QPoint(), size_).contains(area) || area.isEmpty() ||
      into.format() != QImage::Format_RGB32 || into.width() < area.width() ||
      into.height() < area.height())
    return false;
  const Plan& plan = *plan_;
  const int width = area.width(), even = width + width % 2;
  const int pairs = plan.acrossTaps / 2;
  try {
    // The source columns this area reads, widened once per source row; each column's place in
    // them and its weights (an odd width's padding column repeats the last).
    const int base = plan.acrossFirst[size_t(area.left())];
    const int span = plan.acrossFirst[size_t(area.right())] + plan.acrossTaps - base;
    std::vector<std::int16_t> widened(static_cast<size_t>(span) * 4);
    std::vector<int> offset(static_cast<size_t>(even));
    std::vector<std::uint32_t> weights(size_t(even) * size_t(pairs));
    for (int x = 0; x < even; ++x) {
      const size_t column = size_t(std::min(area.left() + x, area.right()));
      offset[size_t(x)] = 4 * (plan.acrossFirst[column] - base);
      std::copy_n(plan.acrossWeights.begin() + std::ptrdiff_t(column * size_t(pairs)), pairs,
                  weights.begin() + std::ptrdiff_t(size_t(x) * size_t(pairs)));
    }
    // A target row takes at most downMost consecutive source rows, and each later row starts no
    // earlier: so many rows, each in the slot of its number modulo their count, are enough.
    std::vector<AcrossRow> rows(size_t(plan.downMost));
    for (AcrossRow& row : rows) {
      row.low.resize(size_t(even) * 4);
      row.high.resize(size_t(even) * 4);
    }
    auto acrossRow = [&](int source) -> const AcrossRow& {
      AcrossRow& row = rows[size_t(source % plan.downMost)];
      if (row.source == source) return row;
      row.source = source;
      Widen(source_, source, base, span, widened.data());
#if VM_SCALE_AVX2
      if (pairs == 1 && HasAvx2()) {
        ScaleAcrossAvx2(widened.data(), offset.data(), weights.data(), even, row.low.data(),
                        row.high.data());
        return row;
      }
#endif
      (pairs == 1 ? ScaleAcross<1> : ScaleAcross<0>)(widened.data(), offset.data(), weights.data(),
                                                     pairs, even, row.low.data(), row.high.data());
      return row;
    };
    std::vector<const std::int16_t*> low(size_t(plan.downMost) + 1), high(low.size());
    for (int y = 0; y < area.height(); ++y) {
      const size_t target = size_t(area.top() + y);
      const int first = plan.downFirst[target], count = plan.downCount[target];
      // An even number of rows: a padding one repeats the last with weight 0.
      for (int k = 0; k < count + count % 2; ++k) {
        const AcrossRow& row = acrossRow(first + std::min(k, count - 1));
        low[size_t(k)] = row.low.data();
        high[size_t(k)] = row.high.data();
      }
      const std::uint32_t* down = plan.downWeights.data() + plan.downOffset[target];
      auto* out = reinterpret_cast<QRgb*>(into.scanLine(y));
#if VM_SCALE_AVX2
      if (count <= 2 && HasAvx2()) {
        ScaleDownAvx2(low.data(), high.data(), down, width, out);
        continue;
      }
#endif
      (count <= 2 ? ScaleDown<2> : ScaleDown<0>)(low.data(), high.data(), down, count + count % 2,
                                                 width, out);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

QImage ScalePicture(const QImage& picture, QSize size) {
  if (picture.isNull() || size.isEmpty()) return QImage();
  if (picture.size() == size) return OpaquePicture(picture);
  const PictureScaler scaler(picture, size);
  if (scaler.IsNull()) return QImage();
  QImage scaled(size, QImage::Format_RGB32);
  if (scaled.isNull() || !scaler.Draw(QRect(QPoint(), size), scaled)) return QImage();
  return scaled;
}

QRgb KeyColour(const QImage& picture) {
  return picture.pixel(0, picture.height() - 1) | 0xFF000000u;
}

void ClearKeyColour(QImage& image, QRgb key) {
  // RGB32 ignores alpha, so a cleared pixel would show as black without this change of format.
  if (image.format() == QImage::Format_RGB32)
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  // The key must carry alpha 0xFF, as KeyColour returns it, or no pixel matches.
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] | 0xFF000000u) == key) row[x] = 0;
  }
}
