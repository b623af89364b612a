// The scaler's steps with AVX2: the growing steps, and of the exact steps the shape of one pair
// of pixels across and two rows down, four to eight pixels at a time; any other shape, and the
// rest of a row, goes to the SSE2 steps. The arithmetic is the reference's (picturescale.cpp), and
// so every pixel. Compiled for any x86-64 processor, with AVX2 only inside the functions marked for
// it, which run only where the processor reports AVX2.
#include "picturescale_p.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

using picturescale::kWeightBits;
using picturescale::kWeightOne;

#define VM_AVX2 __attribute__((target("avx2")))

namespace {
// Columns x (low lane) and x + 1 (high lane) summed across: one pair of pixels each.
VM_AVX2 inline __m256i AcrossPair(const std::int16_t* widened, const int* offset,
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

VM_AVX2 void Across(const std::int16_t* widened, const int* offset, const std::uint32_t* weights,
                    int pairs, int even, std::int16_t* low, std::int16_t* high) {
  const picturescale::Steps& sse2 = *picturescale::Sse2Steps();
  if (pairs != 1) return sse2.across(widened, offset, weights, pairs, even, low, high);
  const __m256i mask = _mm256_set1_epi32(kWeightOne - 1);
  int x = 0;
  for (; x + 4 <= even; x += 4) {
    const __m256i first = AcrossPair(widened, offset, weights, x);
    const __m256i second = AcrossPair(widened, offset, weights, x + 2);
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
    sse2.across(widened, offset + x, weights + x, 1, even - x, low + 4 * x, high + 4 * x);
}

VM_AVX2 inline __m256i Round(__m256i high, __m256i low) {
  const __m256i halves = _mm256_set1_epi32(1 << (2 * kWeightBits - 1));
  return _mm256_srli_epi32(_mm256_add_epi32(high, _mm256_srli_epi32(_mm256_add_epi32(low, halves),
                                                                    kWeightBits)),
                           kWeightBits);
}

VM_AVX2 void Down(const std::int16_t* const* low, const std::int16_t* const* high,
                  const std::uint32_t* weights, int count, int width, QRgb* out) {
  const picturescale::Steps& sse2 = *picturescale::Sse2Steps();
  if (count != 2) return sse2.down(low, high, weights, count, width, out);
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
    const __m256i words = _mm256_packs_epi32(Round(high0, low0), Round(high1, low1));
    const __m256i bytes =
        _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_or_si128(_mm256_castsi256_si128(bytes), opaque));
  }
  if (x < width) {
    const std::int16_t* lows[2] = {low[0] + 4 * x, low[1] + 4 * x};
    const std::int16_t* highs[2] = {high[0] + 4 * x, high[1] + 4 * x};
    sse2.down(lows, highs, weights, 2, width - x, out + x);
  }
}
// Each 16-bit channel of `a` plus (b - a) * w / 256, rounded: with `w` as w * 128, one rounding
// multiply gives the SSE2 steps' (a * (256 - w) + b * w + 128) >> 8 exactly.
VM_AVX2 inline __m256i Lerp(__m256i a, __m256i b, __m256i w) {
  return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), w));
}

// Columns x ... x + 3 across: each one's pixel and the next gathered, lane by lane the left pixels
// of two columns, then their right ones; mixed as 16-bit channels, two columns to a lane.
VM_AVX2 inline __m256i GrowFour(const QRgb* line, const int* first, const std::int16_t* weights,
                                int x) {
  const __m256i gathered =
      _mm256_i32gather_epi64(reinterpret_cast<const long long*>(line),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + x)), 4);
  const __m256i sorted = _mm256_shuffle_epi32(gathered, _MM_SHUFFLE(3, 1, 2, 0));
  const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 4 * x));
  const __m256i zero = _mm256_setzero_si256();
  return Lerp(_mm256_unpacklo_epi8(sorted, zero), _mm256_unpackhi_epi8(sorted, zero), w);
}

VM_AVX2 void GrowAcross(const QRgb* line, const int* first, const std::int16_t* weights, int count,
                        QRgb* out) {
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    // lane by lane: columns x, x + 1, x + 4, x + 5 | x + 2, x + 3, x + 6, x + 7
    const __m256i bytes = _mm256_packus_epi16(GrowFour(line, first, weights, x),
                                              GrowFour(line, first, weights, x + 4));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        _mm256_permute4x64_epi64(bytes, _MM_SHUFFLE(3, 1, 2, 0)));
  }
  if (x < count)
    picturescale::Sse2Steps()->growAcross(line, first + x, weights + 4 * x, count - x, out + x);
}

VM_AVX2 void GrowDown(const QRgb* top, const QRgb* bottom, int weight, int width, QRgb* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i w = _mm256_set1_epi16(std::int16_t(weight * 128));
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + x));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + x));
    const __m256i low = Lerp(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), w);
    const __m256i high = Lerp(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), w);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(low, high));
  }
  if (x < width)
    picturescale::Sse2Steps()->growDown(top + x, bottom + x, weight, width - x, out + x);
}
}  // namespace

#undef VM_AVX2

const picturescale::Steps* picturescale::Avx2Steps() {
  static const Steps steps = {Sse2Steps()->widen, Across, Down, GrowAcross, GrowDown};
  static const bool has = __builtin_cpu_supports("avx2");
  return has ? &steps : nullptr;
}

#else

const picturescale::Steps* picturescale::Avx2Steps() { return nullptr; }

#endif
