#pragma once
// One layout pass over the chart: title, 3-D plot box and its walls, value axis, every bar's faces
// and mark, legend rows. Painting draws it and clicks hit-test it, so what is clicked is what is
// drawn.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QLine>
#include <QList>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <optional>
#include <vector>

#include "chartlook.h"
#include "valuescale.h"

class QPaintDevice;
class TBarSeries;

// A text shaped and placed by the layout: painting only blits its glyphs, where drawText would
// shape it again at every paint.
struct PlacedText {
  QString text;
  QStaticText shaped;
  QPoint topLeft;
  int width = 0;
};

struct BarGeometry {
  int series = 0;  // position in the chart's series list
  int index = 0;   // the point's 0-based index in its series
  QColor color;
  QRect front;      // empty when the bar is outside the view
  QPolygon top;     // empty when the bar's top is outside the view
  QPolygon side;    // empty when the bar's right edge is outside the view
  QRect zeroBand;   // for a bar of no height: the band around its zero line that a press hits
  QRect mark;       // empty when the series hides marks or the bar's end is outside the view
  QLine markArrow;  // from top to bottom
  PlacedText markText;
  QFont markFont;  // the series' marks font, or a smaller size where the mark had no room at it
};

struct AxisTick {
  int y = 0;                             // on the front plane
  QLine mark;                            // on the value axis
  QLine acrossLeftWall, acrossBackWall;  // the grid line
  PlacedText label;
};

// The box's walls as drawn: the faces behind the bars, and the thickness the left wall and the
// floor are given, which stands in front of the plot.
struct ChartWalls {
  QRect back;                 // the back plane
  QPolygon left, floor;       // from the front plane to the back plane
  QLine leftTop, leftBottom;  // the left face's receding edges
  QRect leftEdge;             // the left wall's thickness, left of the plot; empty for none
  QRect floorEdge;            // the floor's thickness under the plot and left wall; empty for none
  QPolygon floorEdgeSide;     // the floor's thickness along its receding right edge; empty for none

  bool operator==(const ChartWalls&) const = default;
};

struct LegendEntry {
  QRect box;
  QRect value;
  QRect label;
  PlacedText valueText;
  PlacedText labelText;
  QColor color;
};

// What painting reads besides the places: the colours, the background and the title's font.
// Kept in the layout, so that two layouts compared compare everything that can differ on screen.
struct PaintedLook {
  QColor face;  // the desktop's face colour, the background without a gradient; else none
  bool gradientVisible = false;
  QColor gradientEnd;
  QFont titleFont;
  QColor titleColor, backWall, axisColor, legendColor;
  bool legendDividingLines = false;

  bool operator==(const PaintedLook&) const = default;
};

struct ChartLayout {
  QSize size;
  PaintedLook look;
  QRect title;
  PlacedText titleText;

  QRect plot;     // the front plane of the plot box; empty when the widget is too small
  int depth = 0;  // 3-D offset of the back plane: right by depth, up by depth
  ViewWindow view;
  ScaleMap xMap, yMap;
  std::optional<int> zeroY;  // the zero line, when it lies in the view
  ChartWalls walls;          // empty when the plot is
  QLine axis;                // the value axis, left of the left wall; null when the plot is empty
  std::vector<AxisTick> ticks;

  std::vector<BarGeometry> bars;  // series by series, points in order of adding
  QFont axisFont;
  std::vector<QFont> markFonts;  // one per series

  QRect legend;                   // empty when hidden or without rows
  std::vector<QRect> legendRows;  // the rows that fit, from the first point on
  std::vector<LegendEntry> legendEntries;
  QFont legendFont;

  // The outline of the 3-D box: front plane, back plane and the edges between.
  QPolygon Box() const;
  // Position in `bars` of the bar under `p`, -1 for none; later bars are drawn over earlier ones.
  int BarAt(const QPoint& p) const;
};

// One chart's texts kept shaped between its layouts: shaping is the dearest part of a layout, and
// a vote changes few of the chart's texts. For each of up to kFonts fonts, two generations of
// kTextsPerGeneration texts, so that a full generation drops only what the recent layouts did not
// ask for and memory stays flat over a long count. It relies on a font that compares equal
// shaping every text as it did: true while the fonts installed and the style stay as they are,
// so the chart clears it on a font or style change.
class ShapedTexts {
 public:
  static constexpr size_t kFonts = 16;
  static constexpr qsizetype kTextsPerGeneration = 48;
  // `line`, one line of plain text, shaped in `font`.
  QStaticText Line(const QString& line, const QFont& font);
  void Clear();
  qsizetype Count() const;  // texts kept, over every font and generation

 private:
  struct Texts {
    QFont font;
    QHash<QString, QStaticText> recent, older;
  };
  std::vector<Texts> fonts_;
};

// `zoom` is the view window to show, or nullopt for the automatic one (all bars, zero and the
// marks in view). `device` gives the font metrics; texts are shaped through `shaped`.
ChartLayout ComputeChartLayout(QSize size, const ChartLook& look, const QList<TBarSeries*>& series,
                               const std::optional<ViewWindow>& zoom, const QPaintDevice* device,
                               ShapedTexts& shaped);
