// The scaler's steps with SSE2, two pixels' channels to a register: the reference's arithmetic
// (picturescale.cpp), and so its pixels. Every x86-64 processor has SSE2; other builds get none.
#include "picturescale_p.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <algorithm>

using picturescale::kWeightBits;
using picturescale::kWeightOne;

namespace {
// Eight 16-bit channels (two pixels) or four 32-bit sums (one pixel).
using Lanes = __m128i;

void Widen(const QRgb* line, int real, int count, std::int16_t* into) {
  int i = 0;
  for (; i + 4 <= real; i += 4) {
    const Lanes four = _mm_loadu_si128(reinterpret_cast<const Lanes*>(line + i));
    _mm_storeu_si128(reinterpret_cast<Lanes*>(into + 4 * i),
                     _mm_unpacklo_epi8(four, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<Lanes*>(into + 4 * i + 8),
                     _mm_unpackhi_epi8(four, _mm_setzero_si128()));
  }
  for (; i < real; ++i)
    for (int c = 0; c < 4; ++c) into[4 * i + c] = std::int16_t((line[i] >> (8 * c)) & 0xFF);
  std::fill(into + 4 * real, into + 4 * count, std::int16_t(0));
}

// `Pairs` fixes the number of pairs where it is known (growing takes one), 0 leaves it to
// `pairs`.
template <int Pairs>
void ScaleAcross(const std::int16_t* widened, const int* offset, const std::uint32_t* weights,
                 int pairs, int even, std::int16_t* low, std::int16_t* high) {
  if (Pairs) pairs = Pairs;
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
}

void Across(const std::int16_t* widened, const int* offset, const std::uint32_t* weights, int pairs,
            int even, std::int16_t* low, std::int16_t* high) {
  (pairs == 1 ? ScaleAcross<1> : ScaleAcross<0>)(widened, offset, weights, pairs, even, low, high);
}

// The rounding at bit 28 in two steps that give the same as one. `Count` fixes the number of
// rows where it is known.
template <int Count>
void ScaleDown(const std::int16_t* const* low, const std::int16_t* const* high,
               const std::uint32_t* weights, int count, int width, QRgb* out) {
  if (Count) count = Count;
  const Lanes halves = _mm_set1_epi32(1 << (2 * kWeightBits - 1));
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
}

void Down(const std::int16_t* const* low, const std::int16_t* const* high,
          const std::uint32_t* weights, int count, int width, QRgb* out) {
  (count == 2 ? ScaleDown<2> : ScaleDown<0>)(low, high, weights, count, width, out);
}

// Each 16-bit channel of `a` and `b` as (a * (256 - w) + b * w + 128) >> 8: below 2^16, so
// exact in unsigned 16-bit lanes.
inline Lanes Lerp(Lanes a, Lanes b, Lanes w) {
  const Lanes rest = _mm_sub_epi16(_mm_set1_epi16(256), w);
  const Lanes sum = _mm_add_epi16(_mm_mullo_epi16(a, rest), _mm_mullo_epi16(b, w));
  return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

void GrowAcross(const QRgb* line, const int* first, const std::int16_t* weights, int count,
                QRgb* out) {
  const Lanes zero = _mm_setzero_si128();
  int x = 0;
  for (; x + 2 <= count; x += 2) {
    const Lanes pairs =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const Lanes*>(line + first[x])),
                           _mm_loadl_epi64(reinterpret_cast<const Lanes*>(line + first[x + 1])));
    // a0 a1 b0 b1: the left pixels of both columns, then the right ones
    const Lanes sorted = _mm_shuffle_epi32(pairs, _MM_SHUFFLE(3, 1, 2, 0));
    const Lanes w =
        _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const Lanes*>(weights + 4 * x)), 7);
    const Lanes mixed = Lerp(_mm_unpacklo_epi8(sorted, zero), _mm_unpackhi_epi8(sorted, zero), w);
    _mm_storel_epi64(reinterpret_cast<Lanes*>(out + x), _mm_packus_epi16(mixed, mixed));
  }
  for (; x < count; ++x)
    out[x] = picturescale::GrowLerp(line[first[x]], line[first[x] + 1], weights[4 * x] >> 7);
}

void GrowDown(const QRgb* top, const QRgb* bottom, int weight, int width, QRgb* out) {
  const Lanes zero = _mm_setzero_si128(), w = _mm_set1_epi16(std::int16_t(weight));
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const Lanes a = _mm_loadu_si128(reinterpret_cast<const Lanes*>(top + x));
    const Lanes b = _mm_loadu_si128(reinterpret_cast<const Lanes*>(bottom + x));
    const Lanes low = Lerp(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), w);
    const Lanes high = Lerp(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), w);
    _mm_storeu_si128(reinterpret_cast<Lanes*>(out + x), _mm_packus_epi16(low, high));
  }
  for (; x < width; ++x) out[x] = picturescale::GrowLerp(top[x], bottom[x], weight);
}

const picturescale::Steps kSse2Steps = {Widen, Across, Down, GrowAcross, GrowDown};
}  // namespace

const picturescale::Steps* picturescale::Sse2Steps() { return &kSse2Steps; }

#else

const picturescale::Steps* picturescale::Sse2Steps() { return nullptr; }

#endif
