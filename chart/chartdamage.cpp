#include "chartdamage.h"

#include <algorithm>

namespace {

// Frames and arrows of a mark reach a little beyond their rectangles, and so do the edges of
// filled polygons and the antialiased edges of glyphs.
constexpr int kMargin = 3;

bool Same(const PlacedText& a, const PlacedText& b) {
  return a.text == b.text && a.topLeft == b.topLeft && a.width == b.width;
}

bool SameMark(const BarGeometry& a, const BarGeometry& b) {
  return a.mark == b.mark && a.markArrow == b.markArrow && Same(a.markText, b.markText) &&
         a.markFont == b.markFont;
}

bool SameFaces(const BarGeometry& a, const BarGeometry& b) {
  return a.color == b.color && a.front == b.front && a.top == b.top && a.side == b.side;
}

bool SameTick(const AxisTick& a, const AxisTick& b) { return a.y == b.y && Same(a.label, b.label); }

bool SameEntry(const LegendEntry& a, const LegendEntry& b) {
  return a.box == b.box && a.value == b.value && a.label == b.label && a.color == b.color &&
         Same(a.valueText, b.valueText) && Same(a.labelText, b.labelText);
}

// The parts a change of values leaves where they are: when one of them moves, everything does.
bool SameFrame(const ChartLayout& a, const ChartLayout& b) {
  return a.size == b.size && a.title == b.title && Same(a.titleText, b.titleText) &&
         a.plot == b.plot && a.depth == b.depth && a.walls == b.walls && a.axis == b.axis &&
         a.zeroY == b.zeroY && a.axisFont == b.axisFont && a.markFonts == b.markFonts &&
         a.legendFont == b.legendFont && a.legend == b.legend && a.legendRows == b.legendRows &&
         a.bars.size() == b.bars.size();
}

QRect Padded(const QRect& r) { return r.adjusted(-kMargin, -kMargin, kMargin, kMargin); }

QRect LineBounds(const QLine& line) { return QRect(line.p1(), line.p2()).normalized(); }

QRect TextBounds(const PlacedText& text) {
  return QRect(text.topLeft, text.shaped.size().toSize().expandedTo(QSize(text.width, 1)));
}

QRect MarkBounds(const BarGeometry& bar) {
  return Padded(bar.mark | LineBounds(bar.markArrow) | TextBounds(bar.markText));
}

QRect FaceBounds(const BarGeometry& bar) {
  return Padded(bar.front | bar.top.boundingRect() | bar.side.boundingRect());
}

// A bar whose value changed and whose top stays in view keeps its left, right and bottom edges:
// only the rows between its old and its new top, with the top face and the side's upper end
// above them, change.
std::optional<QRect> TopChange(const BarGeometry& a, const BarGeometry& b, int depth) {
  if (a.color != b.color || a.front.isEmpty() || b.front.isEmpty() || a.top.isEmpty() ||
      b.top.isEmpty() || a.side.isEmpty() != b.side.isEmpty() || a.front.left() != b.front.left() ||
      a.front.right() != b.front.right() || a.front.bottom() != b.front.bottom())
    return std::nullopt;
  const int high = std::min(a.front.top(), b.front.top()) - depth;
  const int low = std::max(a.front.top(), b.front.top());
  return Padded(QRect(QPoint(a.front.left(), high), QPoint(a.front.right() + 1 + depth, low)));
}

// Apart, not as one rectangle: the grid line runs the chart's width, its part across the left
// wall climbs the depth.
QRegion TickBounds(const AxisTick& tick) {
  return QRegion(Padded(LineBounds(tick.mark) | TextBounds(tick.label))) |
         Padded(LineBounds(tick.acrossLeftWall)) | Padded(LineBounds(tick.acrossBackWall));
}

}  // namespace

QRegion ChangedRegion(const ChartLayout& before, const ChartLayout& after) {
  const QRect all(QPoint(0, 0), after.size);
  if (!SameFrame(before, after)) return all;
  QRegion changed;
  // A new scale moves the grid lines and labels that stand at other values: where they were
  // and where they are now.
  for (const AxisTick& tick : before.ticks)
    if (std::none_of(after.ticks.begin(), after.ticks.end(),
                     [&](const AxisTick& t) { return SameTick(t, tick); }))
      changed |= TickBounds(tick);
  for (const AxisTick& tick : after.ticks)
    if (std::none_of(before.ticks.begin(), before.ticks.end(),
                     [&](const AxisTick& t) { return SameTick(t, tick); }))
      changed |= TickBounds(tick);
  for (size_t i = 0; i < after.bars.size(); ++i) {
    const BarGeometry& was = before.bars[i];
    const BarGeometry& is = after.bars[i];
    if (was.series != is.series || was.index != is.index) return all;
    if (!SameFaces(was, is)) {
      if (const std::optional<QRect> top = TopChange(was, is, after.depth))
        changed |= *top;
      else
        changed |= FaceBounds(was) | FaceBounds(is);
    }
    if (!SameMark(was, is)) changed |= MarkBounds(was) | MarkBounds(is);
  }
  bool legendSame = before.legendEntries.size() == after.legendEntries.size();
  for (size_t i = 0; legendSame && i < after.legendEntries.size(); ++i)
    legendSame = SameEntry(before.legendEntries[i], after.legendEntries[i]);
  if (!legendSame) changed |= Padded(after.legend);
  return changed & all;
}
