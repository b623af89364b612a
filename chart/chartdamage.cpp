#include "chartdamage.h"

namespace {

// Frames and arrows of a mark reach a little beyond their rectangles.
constexpr int kMargin = 3;

bool Same(const PlacedText& a, const PlacedText& b) {
  return a.text == b.text && a.topLeft == b.topLeft && a.width == b.width;
}

bool SameBar(const BarGeometry& a, const BarGeometry& b) {
  return a.series == b.series && a.index == b.index && a.color == b.color && a.front == b.front &&
         a.top == b.top && a.side == b.side && a.zeroBand == b.zeroBand && a.mark == b.mark &&
         a.markArrow == b.markArrow && Same(a.markText, b.markText) && a.markFont == b.markFont;
}

bool SameEntry(const LegendEntry& a, const LegendEntry& b) {
  return a.box == b.box && a.value == b.value && a.label == b.label && a.color == b.color &&
         Same(a.valueText, b.valueText) && Same(a.labelText, b.labelText);
}

bool SameFrame(const ChartLayout& a, const ChartLayout& b) {
  if (a.size != b.size || a.title != b.title || !Same(a.titleText, b.titleText) ||
      a.plot != b.plot || a.depth != b.depth || a.walls != b.walls || a.axis != b.axis ||
      a.zeroY != b.zeroY || a.axisFont != b.axisFont || a.markFonts != b.markFonts ||
      a.legendFont != b.legendFont || a.legend != b.legend || a.legendRows != b.legendRows ||
      a.bars.size() != b.bars.size() || a.ticks.size() != b.ticks.size())
    return false;
  for (size_t i = 0; i < a.ticks.size(); ++i)
    if (a.ticks[i].y != b.ticks[i].y || !Same(a.ticks[i].label, b.ticks[i].label)) return false;
  return true;
}

QRect Bounds(const BarGeometry& bar) {
  QRect r = bar.front | bar.top.boundingRect() | bar.side.boundingRect() | bar.zeroBand | bar.mark |
            QRect(bar.markArrow.p1(), bar.markArrow.p2()).normalized();
  return r.adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

}  // namespace

QRegion ChangedRegion(const ChartLayout& before, const ChartLayout& after) {
  const QRect all(QPoint(0, 0), after.size);
  if (!SameFrame(before, after)) return all;
  QRegion changed;
  for (size_t i = 0; i < after.bars.size(); ++i)
    if (!SameBar(before.bars[i], after.bars[i]))
      changed |= Bounds(before.bars[i]) | Bounds(after.bars[i]);
  bool legendSame = before.legendEntries.size() == after.legendEntries.size();
  for (size_t i = 0; legendSame && i < after.legendEntries.size(); ++i)
    legendSame = SameEntry(before.legendEntries[i], after.legendEntries[i]);
  if (!legendSame) changed |= after.legend.adjusted(-kMargin, -kMargin, kMargin, kMargin);
  return changed & all;
}
