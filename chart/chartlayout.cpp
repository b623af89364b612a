/*
 * Turns a size, a look, the series and an optional zoom window into a ChartLayout, the pixel
 * geometry that painting, hit tests and damage tracking read. The order of steps matters: title
 * and legend take their room first, the value axis is then scaled from the height alone, its label
 * widths fix the plot's left edge, and bars come once both scales exist. PlaceMarks runs last, on
 * the finished layout. Texts pass through the ShapedTexts cache, so a relayout with the same
 * strings and fonts shapes little anew. Where the room is too small, layout stops early with an
 * empty plot and no bars.
 */
#include "chartlayout.h"

#include <QFontMetrics>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

#include "barseries.h"
#include "chartlayout_p.h"
#include "markplacer.h"
#include "sysutils.h"

// Layout reserves one row per text, and a line break would make the shaped text taller than that.
// Each break becomes its own space.
QString OneLine(const QString& text) {
  QString line = DrawableText(text);
  return line.replace(u'\n', u' ').replace(u'\r', u' ');
}

// Keeps the caller's string in `text`, while only the shaped form is flattened to one line. The
// width is rounded up, 40.2 to 41, so that a box made from it holds the whole text. The position
// is left for Place to set.
PlacedText Shaped(ShapedTexts& shaped, const QString& text, const QFont& font) {
  PlacedText placed;
  placed.text = text;
  placed.shaped = shaped.Line(OneLine(text), font);
  placed.width = int(std::ceil(placed.shaped.size().width()));
  return placed;
}

// Works from the rectangle's width, as QRect::right() is one less than the edge. In a rectangle at
// 10 and 100 wide, a text of 40 starts at 70 aligned right, 40 centred and 10 otherwise. A centred
// text wider than its rectangle sticks out on both sides.
void Place(PlacedText& placed, const QRect& rect, const QFontMetrics& fm, Qt::Alignment align) {
  const int x = (align & Qt::AlignRight)     ? rect.left() + rect.width() - placed.width
                : (align & Qt::AlignHCenter) ? rect.left() + (rect.width() - placed.width) / 2
                                             : rect.left();
  placed.topLeft = {x, rect.top() + (rect.height() - fm.height()) / 2};
}

// The box touches the outer end of the connector, so bar.markArrow must be set first: a box below
// hangs from y2, one above ends at y1.
QRect MarkBox(const BarGeometry& bar, bool below, int textWidth, const QFontMetrics& fm) {
  const int w = textWidth + 2 * kMarkPadX, h = fm.height() + 2 * kMarkPadY;
  const int cx = bar.markArrow.x1();
  return below ? QRect(cx - w / 2, bar.markArrow.y2(), w, h)
               : QRect(cx - w / 2, bar.markArrow.y1() - h, w, h);
}

namespace {

constexpr int kMargin = 10;
constexpr int kGap = 6;
constexpr int kTickLength = 4;
// Between a value label and the left wall: the tick, one blank pixel and the axis line.
constexpr int kLabelToWall = kTickLength + 2;
constexpr int kArrowLength = 8;
constexpr int kZeroBandHalf = 2;
constexpr double kBarShare = 0.7;  // of a slot; the rest is the gap between bars
constexpr int kMaxTicks = 200;
// Value labels take a fortieth of the chart's height, within these pixel sizes.
constexpr int kAxisFontDivisor = 40;
constexpr int kMinAxisFont = 12, kMaxAxisFont = 20;
// At 100 percent the depth is a quarter of the plot area's shorter side.
constexpr int kDepthDivisor = 100 * 4;
constexpr int kMaxWallSize = 50;  // pixels of a wall's thickness
constexpr int kLegendPad = 5;     // inside the legend's frame
constexpr int kLegendRowPad = 6;  // above and below a legend row's text, together
constexpr int kMaxLegendColorWidth = 200;

// Both ends start at 0, so zero always lies within lo..hi and bars have a base line to stand on.
// Without points both sign flags stay false, and AutoView then reserves no room for marks.
struct ValueRange {
  double lo = 0, hi = 0;
  bool negative = false, nonNegative = false, whole = true;
};

ValueRange RangeOf(const QList<TBarSeries*>& series) {
  ValueRange range;
  for (const TBarSeries* s : series) {
    for (int i = 0; i < s->Count(); ++i) {
      const double v = DrawableValue(s->Value(i));
      range.lo = std::min(range.lo, v);
      range.hi = std::max(range.hi, v);
      (v < 0 ? range.negative : range.nonNegative) = true;
      range.whole = range.whole && v == std::floor(v);
    }
  }
  // All zero, no points, or differences below what the labels' three decimals can show.
  if (!(range.hi - range.lo >= 1e-3)) range.hi = range.lo + 1;
  return range;
}

// The longest series decides; at least one slot is counted, so the automatic view never has zero
// width.
int SlotCount(const QList<TBarSeries*>& series) {
  int slotCount = 0;
  for (const TBarSeries* s : series) slotCount = std::max(slotCount, s->Count());
  return std::max(1, slotCount);
}

// Height a mark takes above (or below) its bar: the box and its connector.
int MarkExtent(const ChartLayout& layout, const QList<TBarSeries*>& series,
               const QPaintDevice* device) {
  int extent = 0;
  for (int s = 0; s < series.size(); ++s) {
    if (series[s]->MarksVisible() && series[s]->Count() > 0)
      extent = std::max(extent, QFontMetrics(layout.markFonts[s], device).height() + 2 * kMarkPadY);
  }
  // With no marks to show the result is 0, not the bare connector length, and the bars get the
  // whole plot height.
  return extent > 0 ? extent + kArrowLength + kMarkClearance : 0;
}

// `top` is moved below the title for whatever is laid out next. An empty title leaves it alone, so
// legend and plot move up.
void LayOutTitle(ChartLayout& layout, const ChartLook& look, int& top, const QPaintDevice* device,
                 ShapedTexts& shaped) {
  if (look.title.isEmpty()) return;
  const QFontMetrics fm(look.titleFont, device);
  const int width = std::max(0, layout.size.width() - 2 * kMargin);
  layout.titleText = Shaped(shaped, look.title, look.titleFont);
  if (layout.titleText.width > width)
    layout.titleText =
        Shaped(shaped, fm.elidedText(look.title, Qt::ElideRight, width), look.titleFont);
  layout.title = QRect(kMargin, top, width, fm.height());
  Place(layout.titleText, layout.title, fm, Qt::AlignHCenter);
  top += fm.height() + kGap;
}

// Rows that do not fit in the height are left out from the end; the legend never takes more than
// half the width, eliding labels instead.
void LayOutLegend(ChartLayout& layout, const ChartLook& look, const QList<TBarSeries*>& series,
                  int top, const QPaintDevice* device, ShapedTexts& shaped) {
  if (!look.legendVisible) return;
  const QFontMetrics fm(layout.legendFont, device);
  const int rowHeight = fm.height() + kLegendRowPad;
  const int available = layout.size.height() - kMargin - top - 2 * kLegendPad;
  int total = 0;
  for (const TBarSeries* s : series) total += s->Count();
  // Only whole rows count: 100 pixels available at 22 a row give 4.
  const int rows = std::min(total, std::max(0, available) / rowHeight);
  // The legend stays an empty rectangle, by which LayOutBeforeMarks knows to give the plot the
  // full width.
  if (rows <= 0) return;

  for (const TBarSeries* s : series) {
    // Since rows is at most the total count, this leaves exactly `rows` entries, which the loop
    // over rows below relies on when it indexes them.
    for (int i = 0; i < s->Count() && int(layout.legendEntries.size()) < rows; ++i) {
      LegendEntry& e = layout.legendEntries.emplace_back();
      e.valueText = Shaped(shaped, FormatFloatGrouped(s->Value(i)), layout.legendFont);
      e.labelText = Shaped(shaped, s->Label(i), layout.legendFont);
      e.color = ToQColor(s->Color(i));
    }
  }
  int valueWidth = 0, labelWidth = 0;
  for (const LegendEntry& e : layout.legendEntries) {
    valueWidth = std::max(valueWidth, e.valueText.width);
    labelWidth = std::max(labelWidth, e.labelText.width);
  }
  const int boxWidth = std::clamp(look.legendColorWidth, 0, kMaxLegendColorWidth);
  const int blank = fm.horizontalAdvance(QLatin1Char(' '));
  const int fixed = 2 * kLegendPad + boxWidth + kGap + valueWidth + blank;
  const int maxWidth = std::max(0, (layout.size.width() - 2 * kMargin) / 2);
  // A caption cut down to nothing would not show that there is one: it keeps room for "…" at
  // least, the legend growing past half the width by as much where it must.
  const int least = std::min(labelWidth, fm.horizontalAdvance(QStringLiteral("…")));
  // `least` never exceeds labelWidth, which keeps the clamp's bounds in order. In a chart 400 wide
  // maxWidth is 190: with fixed 100, a widest label of 150 and "…" 10 wide, labels get 90 and the
  // legend 190. With fixed 185 they get 10 and the legend grows to 195.
  labelWidth = std::clamp(maxWidth - fixed, least, labelWidth);
  const int width = std::min(fixed + labelWidth, maxWidth + least);

  const int height = rows * rowHeight + 2 * kLegendPad;
  const int spare = layout.size.height() - kMargin - top - height;
  layout.legend =
      QRect(layout.size.width() - kMargin - width, top + std::max(0, spare / 2), width, height);
  const int boxHeight = std::max(1, std::min(fm.ascent(), rowHeight - kLegendRowPad));
  for (int r = 0; r < rows; ++r) {
    const QRect row(layout.legend.left(), layout.legend.top() + kLegendPad + r * rowHeight, width,
                    rowHeight);
    layout.legendRows.push_back(row);
    LegendEntry& e = layout.legendEntries[r];
    e.box = QRect(row.left() + kLegendPad, row.center().y() - boxHeight / 2, boxWidth, boxHeight);
    e.value = QRect(e.box.right() + 1 + kGap, row.top(), valueWidth, rowHeight);
    e.label = QRect(e.value.right() + 1 + blank, row.top(), labelWidth, rowHeight);
    if (e.labelText.width > labelWidth)
      e.labelText = Shaped(shaped, fm.elidedText(e.labelText.text, Qt::ElideRight, labelWidth),
                           layout.legendFont);
    Place(e.valueText, e.value, fm, Qt::AlignRight);
    // Eliding replaces the whole PlacedText, position included, so placing has to come after it.
    Place(e.labelText, e.label, fm, Qt::AlignLeft);
  }
}

// The value window that shows every bar, the zero line and room for the marks.
ViewWindow AutoView(const ValueRange& range, int slotCount, int plotHeight, int markExtent,
                    int depth) {
  // Each side's room for marks is held to a third of the plot, so at least a third is left for the
  // bars.
  const int cap = plotHeight / 3;
  // A mark stands on the middle of the top face, depth / 2 above the bar's front, and may reach up
  // to the back wall's top. With markExtent 36 and depth 40, 16 rows are kept: the front's top is
  // at plot top + 16, the mark's foot at - 4 and its upper end at - 40, which is the wall's top
  // edge.
  const int above = range.nonNegative ? std::clamp(markExtent - depth / 2, 0, cap) : 0;
  const int below = range.negative ? std::min(markExtent, cap) : 0;
  // The range is spread over the rows the marks leave, then extended at the same scale. For 0..100
  // on 300 rows with 50 kept above, a pixel is 0.4 and the view ends at 120.
  const double perPixel = (range.hi - range.lo) / std::max(1, plotHeight - above - below);
  return {0, double(slotCount), range.lo - below * perPixel, range.hi + above * perPixel};
}

// Fills in only each tick's row and label. The lines and the label's position need the plot's left
// edge, which depends on the widths found here, so LayOutBeforeMarks adds them later.
void LayOutTicks(ChartLayout& layout, const QFontMetrics& fm, bool wholeSteps,
                 ShapedTexts& shaped) {
  // Aims at one label per two text heights: 300 rows with text 15 high give 10.
  const int target = std::max(2, layout.plot.height() / std::max(1, 2 * fm.height()));
  const double step = NiceStep(layout.view.v1 - layout.view.v0, target, wholeSteps ? 1.0 : 0.0);
  for (double v : TickValues(layout.view.v0, layout.view.v1, step, kMaxTicks)) {
    const int y = ClampToInt(layout.yMap.ToPixel(v), layout.plot.top(), layout.plot.bottom() + 1);
    AxisTick& tick = layout.ticks.emplace_back();
    tick.y = y;
    tick.label = Shaped(shaped, FormatFloatGrouped(v), layout.axisFont);
  }
}

void LayOutBar(ChartLayout& layout, BarGeometry& bar, double value, double left, double right,
               const TBarSeries& series, const QFontMetrics& fm, ShapedTexts& shaped) {
  const QRect& plot = layout.plot;
  const int d = layout.depth;
  const double xl = layout.xMap.ToPixel(left), xr = layout.xMap.ToPixel(right);
  const double yv = layout.yMap.ToPixel(value), y0 = layout.yMap.ToPixel(0);
  // Pixel rows grow downward, so the upper edge is the smaller number: the value of a positive
  // bar, the zero line of a negative one.
  const double upper = std::min(yv, y0), lower = std::max(yv, y0);
  const int pl = plot.left(), pr = plot.left() + plot.width();
  const int pt = plot.top(), pb = plot.top() + plot.height();
  const int l = ClampToInt(xl, pl, pr), r = ClampToInt(xr, pl, pr);
  const int u = ClampToInt(upper, pt, pb), b = ClampToInt(lower, pt, pb);
  // A bar outside the view, or narrower than a pixel after clamping, keeps its empty faces and
  // gets no mark; BarAt then never hits it.
  if (r <= l || xl > pr || xr < pl || upper > pb || lower < pt) return;

  bar.front = QRect(l, u, r - l, b - u);
  // Half a pixel of tolerance absorbs rounding. A bar whose top a zoom cuts off gets no top face,
  // as its real end is not in view.
  const bool topShown = upper >= pt - 0.5;
  const bool rightShown = xr <= pr + 0.5;
  if (topShown) bar.top = QPolygon({{l, u}, {r, u}, {r + d, u - d}, {l + d, u - d}});
  if (rightShown && (b > u || topShown))
    bar.side = QPolygon({{r, u}, {r + d, u - d}, {r + d, b - d}, {r, b}});
  // A bar of no height has an empty front that nothing could hit, so it gets a band around the
  // zero line: with zeroY at 200, rows 198 to 202.
  if (b - u < 1 && layout.zeroY)
    bar.zeroBand = QRect(l, *layout.zeroY - kZeroBandHalf, r - l, 2 * kZeroBandHalf + 1);

  // The mark sits over the middle of the bar's top face, or under a negative bar's front.
  const bool negative = value < 0;
  // The mark belongs to the value's end of the bar, the lower one for a negative value. When a
  // zoom cuts that end off, the mark is dropped.
  const bool endShown = negative ? lower <= pb + 0.5 : topShown;
  if (!series.MarksVisible() || !endShown) return;
  // A mark wider than the whole chart cannot be seen whole: cut it to the chart's width.
  bar.markText = Shaped(shaped,
                        fm.elidedText(DrawableText(series.MarkText(bar.index)), Qt::ElideRight,
                                      std::max(1, layout.size.width() - 2 * kMarkPadX)),
                        layout.markFonts[bar.series]);
  bar.markFont = layout.markFonts[bar.series];
  if (negative) {
    const int cx = (l + r) / 2;
    bar.markArrow = QLine(cx, b, cx, b + kArrowLength);
  } else {
    // The centre of the top face, which leans right and up by d. With l 100, r 140, u 200 and d 20
    // it is (130, 190), and the connector runs from row 182 to 190.
    const int cx = (l + r + d) / 2, cy = u - d / 2;
    bar.markArrow = QLine(cx, cy - kArrowLength, cx, cy);
  }
  bar.mark = MarkBox(bar, negative, bar.markText.width, fm);
  Place(bar.markText, bar.mark, fm, Qt::AlignHCenter);
}

void LayOutBars(ChartLayout& layout, const QList<TBarSeries*>& series, const QPaintDevice* device,
                ShapedTexts& shaped) {
  const double share = kBarShare / std::max<qsizetype>(1, series.size());
  for (int s = 0; s < series.size(); ++s) {
    const QFontMetrics fm(layout.markFonts[s], device);
    for (int i = 0; i < series[s]->Count(); ++i) {
      BarGeometry bar;
      bar.series = s;
      bar.index = i;
      bar.color = ToQColor(series[s]->Color(i));
      // The bars of a slot stand side by side, centred as a group. With two series the share is
      // 0.35, so in slot 1 they span 1.15 to 1.50 and 1.50 to 1.85, leaving 0.15 free at each end.
      const double left = i + (1 - kBarShare) / 2 + s * share;
      LayOutBar(layout, bar, DrawableValue(series[s]->Value(i)), left, left + share, *series[s], fm,
                shaped);
      // Bars out of view are stored too, so the list runs through every point, series by series.
      // ChangedRegion compares two layouts position by position and depends on that.
      layout.bars.push_back(std::move(bar));
    }
  }
}

// Edges as the plot's: right and bottom one past the last pixel.
ChartWalls Walls(const QRect& plot, int depth, int leftWall, int floor) {
  const int l = plot.left(), t = plot.top(), r = plot.left() + plot.width(),
            b = plot.top() + plot.height(), d = depth;
  ChartWalls walls;
  // Depth is drawn as a shift of d pixels right and d up; the left wall and the floor join the
  // plot's edges to this shifted copy.
  walls.back = plot.translated(d, -d);
  walls.left = QPolygon({{l, t}, {l + d, t - d}, {l + d, b - d}, {l, b}});
  walls.floor = QPolygon({{l, b}, {r, b}, {r + d, b - d}, {l + d, b - d}});
  walls.leftTop = QLine(l, t, l + d, t - d);
  walls.leftBottom = QLine(l, b, l + d, b - d);
  if (leftWall > 0) walls.leftEdge = QRect(l - leftWall, t, leftWall, b - t);
  if (floor > 0) {
    // Reaches under the left wall's thickness as well, so the corner between the two is filled.
    walls.floorEdge = QRect(l - leftWall, b, r - l + leftWall, floor);
    walls.floorEdgeSide =
        QPolygon({{r, b}, {r + d, b - d}, {r + d, b - d + floor}, {r, b + floor}});
  }
  return walls;
}

}  // namespace

ChartLayout LayOutBeforeMarks(QSize size, const ChartLook& look, const QList<TBarSeries*>& series,
                              const std::optional<ViewWindow>& zoom, const QPaintDevice* device,
                              ShapedTexts& shaped) {
  ChartLayout layout;
  layout.size = size.expandedTo(QSize(0, 0));
  // The face colour only where the background shows it: a gradient hides it.
  layout.look = {look.gradientVisible ? QColor() : BtnFaceColor(),
                 look.gradientVisible,
                 look.gradientEnd,
                 look.titleFont,
                 look.titleColor,
                 look.backWall,
                 look.axisColor,
                 look.legendColor,
                 look.legendDividingLines};
  // Value labels grow with the chart so that a projected chart stays readable.
  layout.axisFont = look.axisFont;
  // A chart 400 high would give 10 and gets 12, one of 600 gets 15, and one of 1200 would give 30
  // and gets 20.
  layout.axisFont.setPixelSize(
      std::clamp(layout.size.height() / kAxisFontDivisor, kMinAxisFont, kMaxAxisFont));
  layout.legendFont = WithPointSize(look.legendFont, look.legendFontSize);
  // One font per series, even one without points or marks, because LayOutBars looks them up by the
  // series' position.
  for (const TBarSeries* s : series)
    layout.markFonts.push_back(WithPointSize(look.marksFont, s->MarksFontSize()));

  int top = kMargin;
  LayOutTitle(layout, look, top, device, shaped);
  LayOutLegend(layout, look, series, top, device, shaped);

  const int right =
      layout.legend.isEmpty() ? layout.size.width() - kMargin : layout.legend.left() - 2 * kMargin;
  // `right` is an edge one past the last pixel, while QRect's corner points are inclusive, hence
  // the - 1.
  const QRect area(QPoint(kMargin, top), QPoint(right - 1, layout.size.height() - kMargin - 1));
  if (area.width() < 4 || area.height() < 4) return layout;
  const int percent = std::clamp(look.chart3DPercent, 0, 100);
  // Multiplied before dividing, so integer arithmetic keeps the percentage: an area of 400 by 300
  // at 50 percent gives 300 * 50 / 400 = 37.
  layout.depth = std::min(area.width(), area.height()) * percent / kDepthDivisor;

  const QFontMetrics axis(layout.axisFont, device);
  const int half = axis.height() / 2;
  const int floor = std::clamp(look.bottomWallSize, 0, kMaxWallSize);
  const int leftWall = std::clamp(look.leftWallSize, 0, kMaxWallSize);
  // Leaves room above for the back wall, raised by the depth, and for the upper half of a label at
  // the topmost tick.
  const int plotTop = area.top() + layout.depth + half;
  const int plotBottom = area.bottom() - std::max(half, floor);
  if (plotBottom - plotTop < 2) return layout;

  // The value axis needs only the height; its labels' width then places the plot's left edge.
  const ValueRange range = RangeOf(series);
  const int slotCount = SlotCount(series);
  const int plotHeight = plotBottom - plotTop + 1;
  layout.view = zoom ? *zoom
                     : AutoView(range, slotCount, plotHeight, MarkExtent(layout, series, device),
                                layout.depth);
  // LayOutTicks reads just the plot's top, bottom and height, so the horizontal extent can wait
  // until the labels are measured.
  layout.plot = QRect(0, plotTop, 1, plotHeight);
  // The pixel ends are given bottom first, so greater values lie higher. The lowest value falls on
  // the edge one past the last row, as ZoomRect assumes when it converts back.
  layout.yMap = ScaleMap(layout.view.v0, layout.view.v1, plotTop + plotHeight, plotTop);
  // Whole steps suit only the automatic view: zoomed to 3.2..3.8 there is no whole number to
  // label.
  LayOutTicks(layout, axis, range.whole && !zoom, shaped);
  int labelWidth = 0;
  for (const AxisTick& t : layout.ticks) labelWidth = std::max(labelWidth, t.label.width);

  const int plotLeft = area.left() + labelWidth + kLabelToWall + leftWall;
  const int plotRight = area.right() - layout.depth;
  if (plotRight - plotLeft < 2) {
    // The provisional plot and its half-finished ticks must go, so that an empty plot tells
    // readers such as Box() that there is no chart area.
    layout.plot = QRect();
    layout.ticks.clear();
    return layout;
  }
  layout.plot = QRect(QPoint(plotLeft, plotTop), QPoint(plotRight, plotBottom));
  layout.walls = Walls(layout.plot, layout.depth, leftWall, floor);
  const int axisX = plotLeft - leftWall - 1;
  layout.axis = QLine(axisX, plotTop, axisX, plotTop + plotHeight);
  for (AxisTick& t : layout.ticks) {
    t.mark = QLine(axisX - kTickLength, t.y, axisX, t.y);
    // A grid line climbs the left wall by the depth and then runs level across the back wall, so
    // there it lies `depth` rows above its tick.
    t.acrossLeftWall = QLine(plotLeft, t.y, plotLeft + layout.depth, t.y - layout.depth);
    t.acrossBackWall = QLine(plotLeft + layout.depth, t.y - layout.depth,
                             plotRight + 1 + layout.depth, t.y - layout.depth);
    const QRect rect(plotLeft - leftWall - kLabelToWall - labelWidth, t.y - half, labelWidth,
                     axis.height());
    Place(t.label, rect, axis, Qt::AlignRight);
  }
  layout.xMap = ScaleMap(layout.view.x0, layout.view.x1, plotLeft, plotLeft + layout.plot.width());
  const double zero = layout.yMap.ToPixel(0);
  // Stays unset when a zoom such as 10..20 leaves zero out of view; the half pixel keeps a zero
  // that rounds just past an edge.
  if (zero >= plotTop - 0.5 && zero <= plotTop + plotHeight + 0.5)
    layout.zeroY = ClampToInt(zero, plotTop, plotTop + plotHeight);
  LayOutBars(layout, series, device, shaped);
  return layout;
}

// Bars name their series by position in the list, not by pointer, so a layout holds only while
// that list stays unchanged; TChart drops its layout on attach and detach.
ChartLayout ComputeChartLayout(QSize size, const ChartLook& look, const QList<TBarSeries*>& series,
                               const std::optional<ViewWindow>& zoom, const QPaintDevice* device,
                               ShapedTexts& shaped) {
  ChartLayout layout = LayOutBeforeMarks(size, look, series, zoom, device, shaped);
  PlaceMarks(layout, series, device, shaped);
  return layout;
}

// A cache of two generations per font. A full `recent` becomes `older` and the former `older` is
// dropped; a text found in `older` is copied back to `recent`. Texts in use thus survive while old
// ones disappear, and no font holds more than twice kTextsPerGeneration. One font too many empties
// the whole cache.
QStaticText ShapedTexts::Line(const QString& line, const QFont& font) {
  auto it =
      std::find_if(fonts_.begin(), fonts_.end(), [&](const Texts& t) { return t.font == font; });
  if (it == fonts_.end()) {
    if (fonts_.size() >= kFonts) fonts_.clear();
    it = fonts_.insert(fonts_.end(), Texts{font, {}, {}});
  }
  if (const auto found = it->recent.constFind(line); found != it->recent.cend()) return *found;
  if (it->recent.size() >= kTextsPerGeneration) {
    it->older = std::move(it->recent);
    it->recent = {};
  }
  QStaticText shaped;
  if (const auto found = it->older.constFind(line); found != it->older.cend()) {
    shaped = *found;
  } else {
    shaped = QStaticText(line);
    // Set before preparing, so that a label such as "<b>" is measured and drawn as typed, not read
    // as rich text.
    shaped.setTextFormat(Qt::PlainText);
    shaped.prepare(QTransform(), font);
  }
  it->recent.insert(line, shaped);
  return shaped;
}

void ShapedTexts::Clear() { fonts_.clear(); }

// A text present in both generations counts twice.
qsizetype ShapedTexts::Count() const {
  qsizetype count = 0;
  for (const Texts& t : fonts_) count += t.recent.size() + t.older.size();
  return count;
}

// The outline of the plot together with its depth, a hexagon, or the plain plot rectangle at depth
// 0. A left press inside it, off the bars, starts a zoom drag; the walls' thickness lies outside.
QPolygon ChartLayout::Box() const {
  if (plot.isEmpty()) return {};
  const int l = plot.left(), t = plot.top(), r = plot.left() + plot.width(),
            b = plot.top() + plot.height(), d = depth;
  return QPolygon({{l, b}, {l, t}, {l + d, t - d}, {r + d, t - d}, {r + d, b - d}, {r, b}});
}

// Returns a position in `bars`, not a point index. Searching from the end lets the later bar win
// where two overlap, as where one bar's side face leans over the front of the next series' bar in
// the same slot.
int ChartLayout::BarAt(const QPoint& p) const {
  for (int k = int(bars.size()) - 1; k >= 0; --k) {
    const BarGeometry& bar = bars[k];
    if (bar.front.isEmpty()) {
      if (bar.zeroBand.contains(p)) return k;
      continue;  // a bar of no height is hit only on its zero line
    }
    if (bar.front.contains(p) || bar.top.containsPoint(p, Qt::OddEvenFill) ||
        bar.side.containsPoint(p, Qt::OddEvenFill))
      return k;
  }
  return -1;
}
