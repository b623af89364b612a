#pragma once
// Where the markers of one band of the result scene go: random places whose footprints do not
// overlap. Pure: it knows no controls, and draws its numbers only from the generator it is given.
#include <QPoint>
#include <functional>
#include <vector>

namespace moodscreen {

enum class TBand { Top, Middle, Bottom };

// A footprint: Right and Bottom lie one past the last column and row.
struct TFootprint {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

constexpr int kMaxMarks = 40;

// Top-left corners of up to min(count, 40) footprints of w x h in `band` of a W x H scene, in the
// order they were accepted. `random(n)` gives 0 ... n - 1. Fewer come back when the band has no
// room left; the call always ends.
std::vector<QPoint> ScatterBand(TBand band, int count, int W, int H, int w, int h,
                                const std::function<int(int)>& random);

}  // namespace moodscreen
