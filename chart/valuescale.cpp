/*
 * Converts between chart values and pixels and picks round tick values, keeping no state but the
 * two ranges a ScaleMap holds. Degenerate input gets a plain fallback before any division or
 * rounding by it.
 */
#include "valuescale.h"

#include <algorithm>
#include <cmath>

int ClampToInt(double value, int lo, int hi) {
  // NaN fails both comparisons below and would reach lround, whose result for it is unspecified.
  if (std::isnan(value)) return lo;
  if (value <= lo) return lo;
  if (value >= hi) return hi;
  return static_cast<int>(std::lround(value));
}

double DrawableValue(double value) {
  if (!std::isfinite(value)) return 0;
  return std::clamp(value, -kMaxDrawnValue, kMaxDrawnValue);
}

ScaleMap::ScaleMap(double v0, double v1, double p0, double p1)
    : v0_(v0), v1_(v1), p0_(p0), p1_(p1) {}

double ScaleMap::ToPixel(double value) const {
  const double span = v1_ - v0_;
  // Written as a negated test so that a NaN span takes this exit along with a zero one.
  if (!(std::fabs(span) > 0)) return p0_;
  return p0_ + (value - v0_) * (p1_ - p0_) / span;
}

double ScaleMap::ToValue(double pixel) const {
  const double span = p1_ - p0_;
  if (!(std::fabs(span) > 0)) return v0_;
  return v0_ + (pixel - p0_) * (v1_ - v0_) / span;
}

double NiceStep(double span, int targetCount, double minStep) {
  if (!(span > 0) || !std::isfinite(span)) return std::max(minStep, 1.0);
  const double raw = span / std::max(1, targetCount);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  if (!(power > 0) || !std::isfinite(power)) return std::max(raw, minStep);  // denormal spans
  const double fraction = raw / power;
  // A span of 70 with 5 ticks wanted gives raw 14, power 10, fraction 1.4, hence a step of 20.
  const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
  return std::max(nice * power, minStep);
}

std::vector<double> TickValues(double lo, double hi, double step, int maxCount) {
  std::vector<double> ticks;
  if (!(step > 0) || !(hi >= lo) || !std::isfinite(lo) || !std::isfinite(hi)) return ticks;
  // Counting in whole steps keeps the values exact multiples instead of accumulating error.
  const double first = std::ceil(lo / step - 1e-9);
  if (!std::isfinite(first) || !std::isfinite(hi / step)) return ticks;
  for (int k = 0; k < maxCount; ++k) {
    const double value = (first + k) * step;
    // The slack keeps an end tick that rounding pushes past hi: 3 * 0.1 comes out just above 0.3.
    if (value > hi + step * 1e-9) break;
    ticks.push_back(std::fabs(value) < step * 1e-9 ? 0.0 : value);
  }
  return ticks;
}
