#include "scatter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

namespace moodscreen {

namespace {
using i64 = std::int64_t;

struct Span {
  i64 lo, hi;  // inclusive
};

// The six tests of a candidate footprint at (x, y) against slot s. Each test is an interval of x
// under a condition on y, so for one row y it rejects a few spans of x. Checking one candidate
// and listing a whole row use these same spans.
template <class Out>
void SixTests(const TFootprint& s, i64 y, i64 w, i64 h, Out&& reject) {
  const bool topInS = s.Top <= y && y <= s.Bottom;
  const bool bottomInS = s.Top <= y + h && y + h <= s.Bottom;
  if (topInS) reject(Span{s.Left, s.Right});                 // 1: top-left corner in S
  if (topInS) reject(Span{s.Left - w, s.Right - w - 1});     // 2: top-right corner, right edge out
  if (bottomInS) reject(Span{s.Left - w, s.Right - w - 1});  // 3: bottom-right corner
  if (bottomInS) reject(Span{s.Left, s.Right - 1});          // 4: bottom-left corner
  if (y == s.Top || y + h == s.Bottom) reject(Span{s.Left, s.Right});  // 5: level edges
  if (topInS) {                                                        // 6: aligned edges
    reject(Span{s.Left, s.Left});
    reject(Span{s.Right - w, s.Right - w});
  }
}

struct Bounds {
  int drawX, drawY;            // random(drawX), random(drawY)
  i64 minX, maxX, minY, maxY;  // accepted, inclusive
};

// Accepted places are draws that pass, so they also stay below the draws' limits: a footprint
// with no width or height must not reach x = W or, in the top band, y = t, which no draw gives.
Bounds BandBounds(TBand band, int W, int H, int w, int h) {
  const i64 t = H / 3;
  const i64 maxX = std::min(i64{W} - w, i64{W} - 1);
  switch (band) {
    case TBand::Top: return {W, static_cast<int>(t), 0, maxX, 0, std::min(t - h, t - 1)};
    case TBand::Middle: return {W, H, 1, maxX, t + 10, std::min(2 * t - h, i64{H} - 1)};
    case TBand::Bottom: break;
  }
  return {W, H, 1, maxX, 2 * t + 10, std::min(3 * t - 10 - h, i64{H} - 1)};
}

// After this many rejections in a row the band is nearly full: list what still passes instead.
constexpr int kRejectionRun = 400;

// A uniform index in 0 ... n - 1 for n beyond the generator's range, by two draws and rejection.
i64 DrawIndex(i64 n, const std::function<int(int)>& random) {
  if (n <= std::numeric_limits<int>::max()) return random(static_cast<int>(n));
  constexpr i64 half = i64{1} << 30, range = half * half;
  const i64 limit = range - range % n;
  for (;;) {
    const i64 v = i64{random(static_cast<int>(half))} * half + random(static_cast<int>(half));
    if (v < limit) return v % n;
  }
}

using Table = std::array<TFootprint, kMaxMarks>;

// Whether a footprint at (x, y) lies in the band and passes every slot's tests.
bool Passes(const Table& table, i64 x, i64 y, i64 w, i64 h, const Bounds& b) {
  if (x < b.minX || x > b.maxX || y < b.minY || y > b.maxY) return false;
  bool hit = false;
  for (const TFootprint& s : table)
    SixTests(s, y, w, h, [&](Span r) { hit = hit || (r.lo <= x && x <= r.hi); });
  return !hit;
}

// Appends the spans of row y that slot s rejects, held to the band's columns. One slot's spans
// overlap or touch one another: merged here, they leave the row's sort one or two per slot
// instead of seven, which a crowded band repeats for every marker.
void AppendRejectedSpans(const TFootprint& s, i64 y, i64 w, i64 h, const Bounds& b,
                         std::vector<Span>& rejected) {
  if (y + h < s.Top || y > s.Bottom) return;  // no test can hold on this row
  Span own[8];
  int n = 0;
  SixTests(s, y, w, h, [&](Span r) {
    r.lo = std::max(r.lo, b.minX), r.hi = std::min(r.hi, b.maxX);
    if (r.lo > r.hi) return;
    int i = n++;
    for (; i > 0 && own[i - 1].lo > r.lo; --i) own[i] = own[i - 1];
    own[i] = r;
  });
  for (int i = 0; i < n; ++i) {
    if (i > 0 && own[i].lo <= rejected.back().hi + 1)
      rejected.back().hi = std::max(rejected.back().hi, own[i].hi);
    else
      rejected.push_back(own[i]);
  }
}

struct FreeSpan {
  i64 y;
  Span x;
};

// Appends the free spans of row y: the band's columns that pass every slot, left to right.
// `rejected` is scratch, kept by the caller so that a crowded band allocates it once.
void AppendFreeSpans(const Table& table, i64 y, i64 w, i64 h, const Bounds& b,
                     std::vector<Span>& rejected, std::vector<FreeSpan>& free) {
  rejected.clear();
  for (const TFootprint& s : table) AppendRejectedSpans(s, y, w, h, b, rejected);
  std::sort(rejected.begin(), rejected.end(), [](Span a, Span c) { return a.lo < c.lo; });
  i64 next = b.minX;  // first column not yet known to be rejected
  for (const Span& r : rejected) {
    if (r.lo > next) free.push_back({y, {next, r.lo - 1}});
    next = std::max(next, r.hi + 1);
  }
  if (next <= b.maxX) free.push_back({y, {next, b.maxX}});
}

// One place drawn evenly among every column of the spans; none when they are empty.
std::optional<QPoint> DrawAmongSpans(const std::vector<FreeSpan>& free,
                                     const std::function<int(int)>& random) {
  i64 total = 0;
  for (const FreeSpan& f : free) total += f.x.hi - f.x.lo + 1;
  if (total == 0) return std::nullopt;
  i64 k = DrawIndex(total, random);
  for (const FreeSpan& f : free) {
    const i64 length = f.x.hi - f.x.lo + 1;
    if (k < length) return QPoint(int(f.x.lo + k), int(f.y));
    k -= length;
  }
  return std::nullopt;  // not reached: k < total
}
}  // namespace

std::vector<QPoint> ScatterBand(TBand band, int count, int W, int H, int w, int h,
                                const std::function<int(int)>& random) {
  const Bounds b = BandBounds(band, W, H, w, h);
  Table table{};  // every slot (0, 0, 0, 0) until it is filled
  std::vector<QPoint> placed;
  const int wanted = std::min(count, kMaxMarks);
  if (wanted <= 0 || b.maxX < b.minX || b.maxY < b.minY || b.drawX < 1 || b.drawY < 1)
    return placed;

  auto accept = [&](i64 x, i64 y) {
    table[placed.size()] = {int(x), int(y), int(x + w), int(y + h)};
    placed.emplace_back(int(x), int(y));
  };

  // Rejection sampling, as long as it finds places quickly.
  int rejections = 0;
  while (int(placed.size()) < wanted && rejections < kRejectionRun) {
    const i64 x = random(b.drawX);
    const i64 y = random(b.drawY);
    if (Passes(table, x, y, w, h, b)) {
      accept(x, y);
      rejections = 0;
    } else {
      ++rejections;
    }
  }

  // Crowded: list the passing positions row by row as free spans and draw evenly among them,
  // so accepted places stay uniform over what passes; stop when nothing passes.
  std::vector<Span> rejected;
  std::vector<FreeSpan> free;
  while (int(placed.size()) < wanted) {
    free.clear();
    for (i64 y = b.minY; y <= b.maxY; ++y) AppendFreeSpans(table, y, w, h, b, rejected, free);
    const std::optional<QPoint> at = DrawAmongSpans(free, random);
    if (!at) break;
    accept(at->x(), at->y());
  }
  return placed;
}

}  // namespace moodscreen
