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
  return a.size == b.size && a.look == b.look && a.title == b.title &&
         Same(a.titleText, b.titleText) && a.plot == b.plot && a.depth == b.depth &&
         a.walls == b.walls && a.axis == b.axis && a.zeroY == b.zeroY && a.axisFont == b.axisFont &&
         a.markFonts == b.markFonts && a.legendFont == b.legendFont && a.legend == b.legend &&
         a.legendRows == b.legendRows && a.bars.size() == b.bars.size();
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

bool Moved(const AxisTick& tick, const std::vector<AxisTick>& others) {
  return std::none_of(others.begin(), others.end(),
                      [&](const AxisTick& t) { return SameTick(t, tick); });
}

// A new scale moves the grid lines and labels that stand at other values, from where they were
// to where they are. Left of the back wall one band covers the labels, the ticks and the lines
// across the left wall; across the back wall a line is one row of pixels.
QRegion TickChange(const ChartLayout& before, const ChartLayout& after) {
  QRect band;
  std::vector<int> rows;
  const QLine* across = nullptr;
  auto add = [&](const AxisTick& tick) {
    band |= LineBounds(tick.mark) | LineBounds(tick.acrossLeftWall) | TextBounds(tick.label);
    rows.push_back(tick.acrossBackWall.y1());
    across = &tick.acrossBackWall;
  };
  for (const AxisTick& tick : before.ticks)
    if (Moved(tick, after.ticks)) add(tick);
  for (const AxisTick& tick : after.ticks)
    if (Moved(tick, before.ticks)) add(tick);
  if (!across) return {};
  QRegion changed(Padded(band));
  std::sort(rows.begin(), rows.end());
  const int left = std::min(across->x1(), across->x2()),
            right = std::max(across->x1(), across->x2());
  for (size_t i = 0; i < rows.size();) {
    size_t j = i + 1;
    while (j < rows.size() && rows[j] <= rows[j - 1] + 1) ++j;  // adjacent rows in one rectangle
    changed |= QRect(QPoint(left, rows[i]), QPoint(right, rows[j - 1]));
    i = j;
  }
  return changed;
}

}  // namespace

QRegion ChangedRegion(const ChartLayout& before, const ChartLayout& after) {
  const QRect all(QPoint(0, 0), after.size);
  if (!SameFrame(before, after)) return all;
  QRegion changed = TickChange(before, after);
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
