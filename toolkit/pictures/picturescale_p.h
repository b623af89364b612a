#pragma once
// Inside the picture scaler: the steps every target pixel goes through (three exact ones, or two
// where the picture grows both ways), once as the plain reference (picturescale.cpp) and once
// per instruction set (picturescale_sse2.cpp, picturescale_avx2.cpp), each set in a file of its
// own. All sets do the same integer arithmetic, so every path gives the same pixels; tests
// compare each with the reference. Only the scaler and its tests include this.
#include <QImage>
#include <QRect>
#include <cstdint>

#include "pictures.h"

namespace picturescale {

// Fixed-point weights of the source pixels that make up one target pixel along one axis.
constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

struct Steps {
  // `real` pixels of `line` as 16-bit channels (blue, green, red, alpha), then zeros up to
  // `count` pixels: the padding taps read them with weight 0.
  void (*widen)(const QRgb* line, int real, int count, std::int16_t* into);
  // One widened source row scaled across into `even` columns: column x sums `pairs` pairs of
  // pixels from widened[offset[x]] with the weight pairs weights[x * pairs ...] (two 16-bit
  // weights to a word, low half first). Each channel's sum, below 2^28, is split into its low
  // kWeightBits bits (`low`) and the rest (`high`), 16 bits each.
  void (*across)(const std::int16_t* widened, const int* offset, const std::uint32_t* weights,
                 int pairs, int even, std::int16_t* low, std::int16_t* high);
  // One target row of `width` opaque pixels from `count` (even) rows scaled across, with the
  // weight pairs `weights`: the exact sum over both axes, 2^14 * (V . high) + (V . low) for the
  // weights V down, rounded at bit 28.
  void (*down)(const std::int16_t* const* low, const std::int16_t* const* high,
               const std::uint32_t* weights, int count, int width, QRgb* out);
  // Growing on both axes (bilinear, weights of 8 bits): `count` target pixels across from
  // `line`, pixel x between line[first[x]] and line[first[x] + 1] (which must lie in the line)
  // with the weight w of the second, given as w * 128 once per channel in weights[4x ...]: each
  // channel (a * (256 - w) + b * w + 128) >> 8.
  void (*growAcross)(const QRgb* line, const int* first, const std::int16_t* weights, int count,
                     QRgb* out);
  // One target row of `width` pixels between the rows `top` and `bottom` scaled across, with the
  // weight `weight` (0 ... 255) of `bottom`, each channel as growAcross takes it.
  void (*growDown)(const QRgb* top, const QRgb* bottom, int weight, int width, QRgb* out);
};

// One pixel between `a` and `b` with the weight `weight` (0 ... 256) of `b`: the growing steps'
// arithmetic, which every instruction set gives exactly.
inline QRgb GrowLerp(QRgb a, QRgb b, int weight) {
  QRgb pixel = 0;
  for (int c = 0; c < 32; c += 8) {
    const int from = int((a >> c) & 0xFF), to = int((b >> c) & 0xFF);
    pixel |= QRgb((from * (256 - weight) + to * weight + 128) >> 8) << c;
  }
  return pixel;
}

// The plain steps, built everywhere: the reference the others must match.
extern const Steps kScalarSteps;
// The SSE2 steps; null where the build is not for a processor with SSE2.
const Steps* Sse2Steps();
// The AVX2 steps (growing, one pair across and two rows down; other shapes left to the SSE2
// steps); null where the build cannot make them or this processor lacks AVX2.
const Steps* Avx2Steps();

}  // namespace picturescale

enum class ScalePath : int { Scalar, Sse2, Avx2 };

// Whether this build and processor can take `path`.
bool ScalePathAvailable(ScalePath path);
// The path PictureScaler::Draw takes: the fastest available.
ScalePath FastestScalePath();
// PictureScaler::Draw through the steps of `path` (false when it is not available).
bool DrawScaledPart(const PictureScaler& scaler, const QRect& area, QImage& into, ScalePath path);
