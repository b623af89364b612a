#pragma once
// Value-to-pixel arithmetic of the chart: a linear map between a value range and a pixel range,
// round tick steps, and the double-to-int clamp every conversion goes through. Knows no widget.
#include <vector>

// Any double (NaN and infinities too) to an int within [lo, hi]; NaN gives lo.
int ClampToInt(double value, int lo, int hi);

// Values beyond this draw as this: keeps every span and product finite.
constexpr double kMaxDrawnValue = 1e15;
// Non-finite values draw as 0; others are brought into +-kMaxDrawnValue.
double DrawableValue(double value);

// Maps the value range [v0, v1] onto the pixel range [p0, p1] (p1 may be below p0, as on a
// vertical axis). A degenerate value range maps everything to p0.
class ScaleMap {
 public:
  ScaleMap() = default;
  ScaleMap(double v0, double v1, double p0, double p1);
  double ToPixel(double value) const;
  double ToValue(double pixel) const;
  double V0() const { return v0_; }
  double V1() const { return v1_; }

 private:
  double v0_ = 0, v1_ = 1, p0_ = 0, p1_ = 1;
};

// A step of 1, 2 or 5 times a power of ten giving about `targetCount` ticks over `span`, never
// below `minStep`.
double NiceStep(double span, int targetCount, double minStep);

// Multiples of `step` within [lo, hi], at most `maxCount` of them.
std::vector<double> TickValues(double lo, double hi, double step, int maxCount);
