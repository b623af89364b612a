// The picture scaler: the weights of each axis worked out once per picture and size, then any
// rectangle of the result drawn through the steps of one instruction set. The plain steps here
// are the reference; the SSE2 and AVX2 steps live in files of their own and must match them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "picturescale_p.h"

using picturescale::kWeightBits;
using picturescale::kWeightOne;

namespace {
struct Taps {
  int first = 0;             // first source index
  std::vector<int> weights;  // one per source index from `first`, summing to kWeightOne
};

// For each of `to` target pixels, the source pixels of `from` it takes and their weights.
std::vector<Taps> AxisTaps(int from, int to) {
  std::vector<Taps> taps(static_cast<size_t>(to));
  const double scale = double(from) / to;
  std::vector<double> weights;  // one pixel's, kept across pixels for its memory
  for (int i = 0; i < to; ++i) {
    Taps& tap = taps[static_cast<size_t>(i)];
    weights.clear();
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
    tap.weights.reserve(weights.size());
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

// The weights of one target pixel's taps, two to a 32-bit word (low half first), an even number
// of taps per pixel: the shape of SSE2's multiply-and-add of 16-bit pairs.
std::uint32_t WeightPair(int first, int second) {
  return static_cast<std::uint16_t>(first) |
         (std::uint32_t(static_cast<std::uint16_t>(second)) << 16);
}

// The reference steps, channel by channel.
void WidenScalar(const QRgb* line, int real, int count, std::int16_t* into) {
  for (int i = 0; i < real; ++i)
    for (int c = 0; c < 4; ++c) into[4 * i + c] = std::int16_t((line[i] >> (8 * c)) & 0xFF);
  std::fill(into + 4 * real, into + 4 * count, std::int16_t(0));
}

void AcrossScalar(const std::int16_t* widened, const int* offset, const std::uint32_t* weights,
                  int pairs, int even, std::int16_t* low, std::int16_t* high) {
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
}

void DownScalar(const std::int16_t* const* low, const std::int16_t* const* high,
                const std::uint32_t* weights, int count, int width, QRgb* out) {
  constexpr int half = 1 << (2 * kWeightBits - 1);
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
      // the same as rounding highs * 2^14 + lows at bit 28, without its 64 bits
      channel[c] = (highs + ((lows + half) >> kWeightBits)) >> kWeightBits;
    }
    out[x] = qRgb(channel[2], channel[1], channel[0]);
  }
}

void GrowAcrossScalar(const QRgb* line, const int* first, const std::int16_t* weights, int count,
                      QRgb* out) {
  for (int x = 0; x < count; ++x)
    out[x] = picturescale::GrowLerp(line[first[x]], line[first[x] + 1], weights[4 * x] >> 7);
}

void GrowDownScalar(const QRgb* top, const QRgb* bottom, int weight, int width, QRgb* out) {
  for (int x = 0; x < width; ++x) out[x] = picturescale::GrowLerp(top[x], bottom[x], weight);
}

// Growing: for each of `to` target pixels the nearer source pixel below its centre and the
// weight (0 ... 255 of 256) of the one after it; the last source pixel alone takes weight 0.
void GrowTaps(int from, int to, std::vector<int>& first, std::vector<int>& weight) {
  const double scale = double(from) / to;
  first.resize(size_t(to));
  weight.resize(size_t(to));
  for (int i = 0; i < to; ++i) {
    const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, from - 1.0);
    int at = std::min(from - 1, static_cast<int>(centre));
    int w = static_cast<int>((centre - at) * 256 + 0.5);
    if (w >= 256) ++at, w = 0;  // as good as the next pixel itself
    if (at >= from - 1) at = from - 1, w = 0;
    first[size_t(i)] = at;
    weight[size_t(i)] = w;
  }
}

const picturescale::Steps* StepsOf(ScalePath path) {
  switch (path) {
    case ScalePath::Scalar: return &picturescale::kScalarSteps;
    case ScalePath::Sse2: return picturescale::Sse2Steps();
    case ScalePath::Avx2: return picturescale::Avx2Steps();
  }
  return nullptr;
}

// A row scaled across, kept while target rows still take it.
struct AcrossRow {
  int source = -1;  // the source row it was made from
  std::vector<std::int16_t> low, high;
};
}  // namespace

const picturescale::Steps picturescale::kScalarSteps = {WidenScalar, AcrossScalar, DownScalar,
                                                        GrowAcrossScalar, GrowDownScalar};

bool ScalePathAvailable(ScalePath path) { return StepsOf(path) != nullptr; }

ScalePath FastestScalePath() {
  static const ScalePath fastest = ScalePathAvailable(ScalePath::Avx2)   ? ScalePath::Avx2
                                   : ScalePathAvailable(ScalePath::Sse2) ? ScalePath::Sse2
                                                                         : ScalePath::Scalar;
  return fastest;
}

struct PictureScaler::Plan {
  int acrossTaps = 0;                        // taps per target column, even
  std::vector<int> acrossFirst;              // per target column
  std::vector<std::uint32_t> acrossWeights;  // acrossTaps / 2 pairs per target column
  int downMost = 0;                          // the most taps of any target row
  std::vector<int> downFirst, downCount;
  std::vector<std::uint32_t> downWeights;  // per target row, its taps padded to even, in pairs
  std::vector<int> downOffset;             // where each target row's pairs start
  // Growing on both axes, the common case of a background on a screen larger than its picture:
  // two taps each way with 8-bit weights, as Qt's own smooth scaling takes them, which costs a
  // fraction of the exact sums above.
  bool grows = false;
  std::vector<int> growFirst;                // per target column
  std::vector<std::int16_t> growWeights;     // per target column, its weight * 128, four times
  std::vector<int> growTop, growWeightDown;  // per target row
};

PictureScaler::PictureScaler(const QImage& picture, QSize size) {
  if (picture.isNull() || size.isEmpty()) return;
  try {
    source_ = OpaquePicture(picture);
    if (source_.isNull()) return;
    auto plan = std::make_shared<Plan>();
    if (size.width() >= source_.width() && size.height() >= source_.height()) {
      plan->grows = true;
      std::vector<int> weights;
      GrowTaps(source_.width(), size.width(), plan->growFirst, weights);
      plan->growWeights.reserve(weights.size() * 4);
      for (int w : weights)
        plan->growWeights.insert(plan->growWeights.end(), 4, std::int16_t(w * 128));
      GrowTaps(source_.height(), size.height(), plan->growTop, plan->growWeightDown);
      plan_ = std::move(plan);
      size_ = size;
      return;
    }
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

bool PictureScaler::Draw(const QRect& area, QImage& into) const {
  return DrawScaledPart(*this, area, into, FastestScalePath());
}

// The growing plan's rectangle: each source row it reads scaled across once, into one of two
// slots (a target row takes two consecutive source rows, and a later one none above them), then
// each target row mixed from its two.
static bool DrawGrown(const int* columnFirst, const std::int16_t* columnWeights, const int* rowTop,
                      const int* rowWeight, const QImage& source, const picturescale::Steps& steps,
                      const QRect& area, QImage& into) {
  const int width = area.width();
  const int* first = columnFirst + area.left();
  const std::int16_t* weights = columnWeights + size_t(area.left()) * 4;
  // Columns taking the last source pixel alone (the right edge) have no pixel after it to read.
  int paired = width;
  while (paired > 0 && first[paired - 1] + 1 >= source.width()) --paired;
  try {
    struct Slot {
      int source = -1;
      std::vector<QRgb> pixels;
    } kept[2];
    for (Slot& slot : kept) slot.pixels.resize(size_t(width));
    auto acrossRow = [&](int from) -> const QRgb* {
      Slot& slot = kept[from % 2];
      if (slot.source != from) {
        slot.source = from;
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(from));
        steps.growAcross(line, first, weights, paired, slot.pixels.data());
        for (int x = paired; x < width; ++x) slot.pixels[size_t(x)] = line[first[x]];
      }
      return slot.pixels.data();
    };
    for (int y = 0; y < area.height(); ++y) {
      const size_t target = size_t(area.top() + y);
      const int top = rowTop[target], weight = rowWeight[target];
      const QRgb* upper = acrossRow(top);
      const QRgb* lower = weight ? acrossRow(top + 1) : upper;
      steps.growDown(upper, lower, weight, width, reinterpret_cast<QRgb*>(into.scanLine(y)));
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool DrawScaledPart(const PictureScaler& scaler, const QRect& area, QImage& into, ScalePath path) {
  const picturescale::Steps* steps = StepsOf(path);
  if (!steps || !scaler.plan_ || !QRect(QPoint(), scaler.size_).contains(area) || area.isEmpty() ||
      into.format() != QImage::Format_RGB32 || into.width() < area.width() ||
      into.height() < area.height())
    return false;
  const PictureScaler::Plan& plan = *scaler.plan_;
  const QImage& source = scaler.source_;
  if (plan.grows)
    return DrawGrown(plan.growFirst.data(), plan.growWeights.data(), plan.growTop.data(),
                     plan.growWeightDown.data(), source, *steps, area, into);
  const int width = area.width(), even = width + width % 2;
  const int pairs = plan.acrossTaps / 2;
  try {
    // The source columns this area reads, widened once per source row; each column's place in
    // them and its weights (an odd width's padding column repeats the last).
    const int base = plan.acrossFirst[size_t(area.left())];
    const int span = plan.acrossFirst[size_t(area.right())] + plan.acrossTaps - base;
    const int real = std::max(0, std::min(span, source.width() - base));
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
    auto acrossRow = [&](int from) -> const AcrossRow& {
      AcrossRow& row = rows[size_t(from % plan.downMost)];
      if (row.source == from) return row;
      row.source = from;
      steps->widen(reinterpret_cast<const QRgb*>(source.constScanLine(from)) + base, real, span,
                   widened.data());
      steps->across(widened.data(), offset.data(), weights.data(), pairs, even, row.low.data(),
                    row.high.data());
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
      steps->down(low.data(), high.data(), plan.downWeights.data() + plan.downOffset[target],
                  count + count % 2, width, reinterpret_cast<QRgb*>(into.scanLine(y)));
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
