// The arithmetic of the result scene and of the answer buttons on any counts (all 32 bits),
// font sizes and window sizes from 0 x 0 to 8192 x 8192: nothing undefined (the sanitizers
// stop at the first), every band's scatter returns, and every result stays in its bounds.
// The scatter draws its numbers from the input's last bytes, then from a fixed generator.
#include <fuzzer/FuzzedDataProvider.h>

#include <QFont>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "answertable.h"
#include "graphics.h"
#include "scatter.h"
#include "scenemath.h"
#include "sysutils.h"

using namespace moodscreen;
using namespace vote;

namespace {
using i64 = std::int64_t;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// `value` rounded to the nearest integer, a tie to the even one, then held to 32 bits.
void RequireRounded(int got, double value, const char* what) {
  Require(!std::isnan(value), what);
  if (value >= 2147483647.0) return Require(got == INT32_MAX, what);
  if (value <= -2147483648.0) return Require(got == INT32_MIN, what);
  Require(std::fabs(got - value) <= 0.5, what);
  if (std::fabs(got - value) == 0.5) Require(got % 2 == 0, what);
}

void CheckScene(int W, int H, int liked, int indifferent, int disliked) {
  RequireRounded(TemplateHeight(H), H / 17.9, "template height is round(H / 17.9)");
  RequireRounded(TemplateWidth(W), W / 24.97, "template width is round(W / 24.97)");

  const int counts[3] = {liked, indifferent, disliked};
  const i64 total = i64{liked} + indifferent + disliked;
  double sum = 0;
  for (int count : counts) {
    const double share = BandShare(count, liked, indifferent, disliked);
    Require(std::isfinite(share), "a share is a number");
    if (total == 0) Require(share == 0.0, "no votes, no share");
    sum += share;
    const int bar = BarWidth(W, share);
    RequireRounded(bar, W / 100.0 * share, "a bar is W / 100 x share, rounded");
    if (liked >= 0 && indifferent >= 0 && disliked >= 0) {
      // count / (total / 100) may land an ulp above 100 (57 of 57 votes): a rounding, not a
      // wider bar, which the next test holds to W.
      Require(share >= 0.0 && share <= 100.0 + 1e-9, "a share of votes is 0 ... 100 percent");
      Require(bar >= 0 && bar <= W, "a bar fits the window");
    }
  }
  if (total > 0 && liked >= 0 && indifferent >= 0 && disliked >= 0)
    Require(std::fabs(sum - 100.0) < 1e-6, "the shares add up to 100 percent");
}

// Where a band's markers may go: the draws are random(W) and random(t) or random(H), and of
// those the band accepts 0 or 1 <= x <= W - w and its own rows for y.
struct Band {
  i64 minX, maxX, minY, maxY;
};
Band BoundsOf(TBand band, int W, int H, int w, int h) {
  const i64 t = H / 3;
  const i64 maxX = std::min<i64>(i64{W} - w, W - 1);
  switch (band) {
    case TBand::Top: return {0, maxX, 0, std::min(t - h, t - 1)};
    case TBand::Middle: return {1, maxX, t + 10, std::min<i64>(2 * t - h, H - 1)};
    case TBand::Bottom: break;
  }
  return {1, maxX, 2 * t + 10, std::min<i64>(3 * t - 10 - h, H - 1)};
}

// Whether a footprint placed at p keeps a candidate at c out: overlapping or touching it,
// except touching it from the right with a higher top.
bool KeepsOut(QPoint p, i64 cx, i64 cy, i64 w, i64 h) {
  const i64 dx = cx - p.x(), dy = cy - p.y();
  return (0 <= dy && dy <= h && -w <= dx && dx <= w) ||
         (-h <= dy && dy <= -1 && -w <= dx && dx <= w - 1);
}
// Empty slots of the placement table are footprints at (0, 0) with no size: they keep out the
// origin alone.
bool TakenBy(const std::vector<QPoint>& placed, size_t n, i64 x, i64 y, i64 w, i64 h) {
  if (x == 0 && y == 0) return true;
  for (size_t i = 0; i < n; ++i)
    if (KeepsOut(placed[i], x, y, w, h)) return true;
  return false;
}

void CheckScatter(TBand band, int count, int W, int H, int w, int h,
                  const std::function<int(int)>& random) {
  const std::vector<QPoint> placed = ScatterBand(band, count, W, H, w, h, random);
  const size_t wanted = static_cast<size_t>(std::clamp(count, 0, kMaxMarks));
  Require(placed.size() <= wanted, "no more markers than the count, and 40 at most");
  const Band b = BoundsOf(band, W, H, w, h);
  for (size_t j = 0; j < placed.size(); ++j) {
    const QPoint p = placed[j];
    if (!(b.minX <= p.x() && p.x() <= b.maxX && b.minY <= p.y() && p.y() <= b.maxY)) {
      std::fprintf(stderr, "band %d, count %d, scene %dx%d, footprint %dx%d: (%d, %d)\n", int(band),
                   count, W, H, w, h, p.x(), p.y());
      Require(false, "a marker lies inside its band, where a draw can land");
    }
    Require(!TakenBy(placed, j, p.x(), p.y(), w, h),
            "a marker neither overlaps nor touches one placed before it");
  }
  // Fewer than asked only when nothing more passes; checked where the band is small enough to
  // try every place.
  if (placed.size() < wanted && b.maxX >= b.minX && b.maxY >= b.minY &&
      (b.maxX - b.minX + 1) * (b.maxY - b.minY + 1) <= 20000) {
    for (i64 y = b.minY; y <= b.maxY; ++y)
      for (i64 x = b.minX; x <= b.maxX; ++x)
        if (!TakenBy(placed, placed.size(), x, y, w, h)) {
          std::fprintf(stderr,
                       "band %d, count %d, scene %dx%d, footprint %dx%d: %zu placed,"
                       " (%lld, %lld) free\n",
                       int(band), count, W, H, w, h, placed.size(), static_cast<long long>(x),
                       static_cast<long long>(y));
          Require(false, "markers left out where there is room");
        }
  }
}

void CheckAnswerRow(int panelWidth, int count) {
  const AnswerRow row = ComputeAnswerRow(panelWidth, count);
  const int n = std::clamp(count, 1, 10);
  // Truncated toward zero: the row never outgrows the panel and leaves less than a column per
  // button over.
  const i64 used = i64{row.width} * n;
  Require(std::llabs(used) <= std::llabs(panelWidth), "the row fits the panel");
  Require(std::llabs(panelWidth) - std::llabs(used) < n, "the row leaves less than n over");
  Require((row.width >= 0) == (panelWidth >= 0) || row.width == 0, "a width keeps its sign");
  for (int i = 1; i <= n; ++i) {
    Require(row.Left(i) == 1 + i64{row.width} * (i - 1), "buttons stand side by side from 1");
    if (panelWidth >= 0)
      Require(i64{row.Left(i)} + row.width - 1 <= panelWidth, "a button ends inside the panel");
  }
}

void CheckFontSize(int points) {
  const int drawn = DrawablePointSize(points);
  Require(drawn >= 1 && drawn <= kMaxDrawnPoints, "a drawn font size is 1 ... the drawn limit");
  if (points >= 1 && points <= kMaxDrawnPoints) Require(drawn == points, "a drawable size is kept");
  Require(WithPointSize(QFont(), points).pointSize() == drawn, "the font takes the drawn size");
}

void CheckDrawableText(const QString& text) {
  const QString drawn = DrawableText(text);
  if (text.size() <= kMaxDrawnChars) return Require(drawn == text, "a short text is kept");
  Require(drawn.size() <= kMaxDrawnChars, "a long text is cut");
  Require(drawn.endsWith(QChar(0x2026)), "a cut text ends in an ellipsis");
  const QString kept = drawn.chopped(1);
  Require(text.startsWith(kept), "a cut text is the text's beginning");
  Require(kept.isEmpty() || !kept.back().isHighSurrogate() || !text[kept.size()].isLowSurrogate(),
          "no character is cut in two");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int W = in.ConsumeIntegralInRange(0, 8192);
  const int H = in.ConsumeIntegralInRange(0, 8192);
  const int liked = in.ConsumeIntegral<int>();
  const int indifferent = in.ConsumeIntegral<int>();
  const int disliked = in.ConsumeIntegral<int>();
  // Footprints as the scene sizes them, at the design size of the first arrangement, or any.
  int w = TemplateWidth(W), h = TemplateHeight(H);
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 1: w = h = 41; break;
    case 2:
      w = in.ConsumeIntegralInRange(0, 8192);
      h = in.ConsumeIntegralInRange(0, 8192);
      break;
  }
  const int panelWidth = in.ConsumeBool() ? W : in.ConsumeIntegral<int>();
  const int answers = in.ConsumeIntegral<int>();
  const int points = in.ConsumeIntegral<int>();
  const std::string typed = in.ConsumeRandomLengthString(40);
  const int textLength = in.ConsumeIntegralInRange(0, 2 * kMaxDrawnChars);

  CheckScene(W, H, liked, indifferent, disliked);
  CheckAnswerRow(panelWidth, answers);
  CheckFontSize(points);
  const QString text = QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size()));
  Require(AnswerFontSize(text) == StrToIntDef(text, 24), "the typed size or 24");
  CheckFontSize(AnswerFontSize(text));
  // The typed bytes as UTF-16 units, lone surrogates included, repeated to the drawn limit and
  // beyond, so that the cut falls on every kind of unit.
  QString longText;
  for (size_t i = 0; i + 1 < typed.size() && longText.size() < textLength; i += 2) {
    longText +=
        QChar(static_cast<char16_t>(std::uint8_t(typed[i]) | std::uint8_t(typed[i + 1]) << 8));
    if (i + 3 >= typed.size()) i = size_t(0) - 2;  // round again
  }
  CheckDrawableText(longText);

  std::uint32_t lcg = 12345;
  const std::function<int(int)> random = [&](int n) {
    Require(n >= 1, "the scatter asks for a number in 0 ... n - 1 with n >= 1");
    if (in.remaining_bytes() > 0) return in.ConsumeIntegralInRange(0, n - 1);
    lcg = lcg * 1103515245u + 12345u;
    return static_cast<int>((lcg >> 1) % static_cast<std::uint32_t>(n));
  };
  CheckScatter(TBand::Top, liked, W, H, w, h, random);
  CheckScatter(TBand::Middle, indifferent, W, H, w, h, random);
  CheckScatter(TBand::Bottom, disliked, W, H, w, h, random);
  return 0;
}
