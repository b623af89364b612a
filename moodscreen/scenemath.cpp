/*
 * Turns counts and a window size into percentages and pixel sizes; shares stay fractional until
 * BarWidth rounds them, so rounding happens once.
 */
#include "scenemath.h"

#include <cstdint>

#include "sysutils.h"

namespace moodscreen {

double BandShare(int count, int liked, int indifferent, int disliked) {
  const std::int64_t total = std::int64_t{liked} + indifferent + disliked;
  if (total == 0) return 0.0;  // the division would fail: this share alone becomes 0
  return count / (static_cast<double>(total) / 100.0);
}

// W = 250 at 25 percent is 62.5, which becomes 62.
int BarWidth(int W, double share) { return RoundHalfEven(W / 100.0 * share); }

int TemplateHeight(int H) { return RoundHalfEven(H / 17.9); }

int TemplateWidth(int W) { return RoundHalfEven(W / 24.97); }

}  // namespace moodscreen
