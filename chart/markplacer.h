#pragma once
// Where each mark of a laid-out chart stands, and at which size. Marks stay whole inside the
// chart and clear of the legend and the title, and none covers another: a mark past an edge is
// moved in, and one that would cover a mark placed before it is lifted above it (below it, for a
// negative bar), its connector drawn longer. A mark with no such place is tried at smaller sizes,
// a tenth at a time down to kMinMarkPoints, and takes the largest that has one. Where the marks
// placed first leave the later ones no room even so, the moved marks are all held to a smaller
// size (the cap), the largest at which every mark finds room; marks that fit where they stand
// keep their size. Only where no cap gives every mark room are the marks placed as the first way
// gives them, those without room left where they stand over the earlier ones. A chart whose
// marks all fit looks as it always did.
#include <utility>
#include <vector>

#include "chartlayout.h"

// Places the marks of `layout`, laid out where their bars put them, and shapes the texts of those
// drawn smaller.
void PlaceMarks(ChartLayout& layout, const QList<TBarSeries*>& series, const QPaintDevice* device,
                ShapedTexts& shaped);

// The caps PlaceMarks tries when the marks do not all find room at their own sizes, from large to
// small, each with whether every mark finds room under it: for the tests.
std::vector<std::pair<int, bool>> RoomUnderEachCap(const ChartLayout& layout,
                                                   const QList<TBarSeries*>& series,
                                                   const QPaintDevice* device, ShapedTexts& shaped);
