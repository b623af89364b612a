#include "chartpaint.h"

#include <QFontInfo>
#include <QLinearGradient>
#include <QPainter>
#include <memory>

namespace {

const QColor kLeftWall(0xEE, 0xF0, 0xF2);
const QColor kFloor(0xE2, 0xE4, 0xE6);
const QColor kWallEdge(0xA0, 0xA4, 0xA8);
const QColor kGrid(0xDC, 0xDF, 0xE2);
const QColor kZeroLine(0x80, 0x84, 0x88);
const QColor kMarkBack(0xFF, 0xFF, 0xE6);
const QColor kFrame(0x70, 0x70, 0x70);

// Horizontal and vertical lines, from left or top, as one-pixel fills: a pen walks every pixel on
// its own, a fill writes whole runs.
void StraightLine(QPainter& painter, const QLine& line, const QColor& color) {
  painter.fillRect(QRect(line.p1(), line.p2()), color);
}
void Frame(QPainter& painter, const QRect& r, const QColor& color) {
  StraightLine(painter, {r.topLeft(), r.topRight()}, color);
  StraightLine(painter, {r.bottomLeft(), r.bottomRight()}, color);
  StraightLine(painter, {r.topLeft(), r.bottomLeft()}, color);
  StraightLine(painter, {r.topRight(), r.bottomRight()}, color);
}

QColor Mix(const QColor& a, const QColor& b, double share) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                          float(a.greenF() + (b.greenF() - a.greenF()) * share),
                          float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

constexpr qint64 kLargestTextImage =
    4 * 1024 * 1024;  // pixels: a full-width line at the largest drawn size

// Whether a text is drawn from an image: glyphs larger than TextImages::kLargestDrawnGlyph, on a
// painter that puts one pixel of the image on one pixel of the device.
bool FromImage(const QPainter& painter, const PlacedText& placed, QSize size) {
  return QFontInfo(painter.font()).pixelSize() > TextImages::kLargestDrawnGlyph &&
         !placed.text.isEmpty() && qint64(size.width()) * size.height() <= kLargestTextImage &&
         painter.device()->devicePixelRatioF() == 1.0 &&
         painter.deviceTransform().type() <= QTransform::TxTranslate;
}

void DrawText(QPainter& painter, const PlacedText& placed, TextImages* images) {
  const QSize size = placed.shaped.size().toSize().expandedTo(QSize(1, 1));
  const QImage* image = images && FromImage(painter, placed, size)
                            ? images->Of(placed, painter.font(), painter.pen().color(), size)
                            : nullptr;
  if (image)
    painter.drawImage(placed.topLeft, *image);
  else
    painter.drawStaticText(placed.topLeft, placed.shaped);
}

// Around the back wall only: the wall covers most of a large chart, and filling its pixels twice
// would be the dearest part of a paint.
void PaintBackground(QPainter& painter, const ChartLayout& layout) {
  QLinearGradient gradient(0, 0, 0, layout.size.height());
  gradient.setColorAt(0, Qt::white);
  gradient.setColorAt(1, layout.look.gradientEnd);
  const QBrush brush = layout.look.gradientVisible ? QBrush(gradient) : QBrush(layout.look.face);
  const QRect all(QPoint(0, 0), layout.size);
  const QRect& wall = layout.walls.back;
  if (wall.isEmpty()) {
    painter.fillRect(all, brush);
    return;
  }
  painter.fillRect(QRect(QPoint(0, 0), QPoint(all.right(), wall.top() - 1)), brush);
  painter.fillRect(QRect(QPoint(0, wall.bottom() + 1), all.bottomRight()), brush);
  painter.fillRect(QRect(QPoint(0, wall.top()), QPoint(wall.left() - 1, wall.bottom())), brush);
  painter.fillRect(QRect(QPoint(wall.right() + 1, wall.top()), QPoint(all.right(), wall.bottom())),
                   brush);
}

void PaintTitle(QPainter& painter, const ChartLayout& layout, TextImages* images) {
  if (layout.titleText.text.isEmpty()) return;
  painter.setFont(layout.look.titleFont);
  painter.setPen(layout.look.titleColor);
  DrawText(painter, layout.titleText, images);
}

// Back wall, left wall and floor, each wall with the thickness it is given. Faces are filled
// without a pen and their edges drawn in one go: outlined polygons cost a stroke each.
void PaintWalls(QPainter& painter, const ChartLayout& layout) {
  const ChartWalls& walls = layout.walls;
  painter.setPen(Qt::NoPen);
  painter.fillRect(walls.back, layout.look.backWall);
  painter.setBrush(kLeftWall);
  painter.drawPolygon(walls.left);
  painter.setBrush(kFloor);
  painter.drawPolygon(walls.floor);
  painter.setBrush(kWallEdge);
  if (!walls.leftEdge.isEmpty()) painter.fillRect(walls.leftEdge, kWallEdge);
  if (!walls.floorEdge.isEmpty()) {
    painter.fillRect(walls.floorEdge, kWallEdge);
    painter.drawPolygon(walls.floorEdgeSide);
  }
  Frame(painter, walls.back, kWallEdge);
  painter.setPen(kWallEdge);
  const QLine edges[] = {walls.leftTop, walls.leftBottom};
  painter.drawLines(edges, int(std::size(edges)));
}

// Grid lines run across the left wall and the back wall; labels stand left of the front edge.
void PaintAxis(QPainter& painter, const ChartLayout& layout, TextImages* images) {
  QVector<QLine> acrossLeftWall;
  for (const AxisTick& tick : layout.ticks) {
    const bool zero = layout.zeroY && tick.y == *layout.zeroY;
    acrossLeftWall.append(tick.acrossLeftWall);
    StraightLine(painter, tick.acrossBackWall, zero ? kZeroLine : kGrid);
    StraightLine(painter, tick.mark, layout.look.axisColor);
  }
  painter.setPen(kGrid);
  painter.drawLines(acrossLeftWall);
  StraightLine(painter, layout.axis, layout.look.axisColor);
  painter.setFont(layout.axisFont);
  painter.setPen(layout.look.axisColor);
  for (const AxisTick& tick : layout.ticks) DrawText(painter, tick.label, images);
}

// Without antialiasing: the faces' 45-degree edges step one pixel per row and stay crisp, and
// antialiased filling would cost more than everything else together.
void PaintBars(QPainter& painter, const ChartLayout& layout) {
  painter.setPen(Qt::NoPen);
  for (const BarGeometry& bar : layout.bars) {
    if (!bar.front.isEmpty()) painter.fillRect(bar.front, bar.color);
    if (!bar.side.isEmpty()) {
      painter.setBrush(Mix(bar.color, Qt::black, 0.3));
      painter.drawPolygon(bar.side);
    }
    if (!bar.top.isEmpty()) {
      painter.setBrush(Mix(bar.color, Qt::white, 0.35));
      painter.drawPolygon(bar.top);
    }
  }
}

// Connectors first: one that runs past another bar's mark passes behind it, not through its text.
void PaintMarks(QPainter& painter, const ChartLayout& layout, TextImages* images) {
  for (const BarGeometry& bar : layout.bars)
    if (!bar.mark.isEmpty()) StraightLine(painter, bar.markArrow, kFrame);
  for (const BarGeometry& bar : layout.bars) {
    if (bar.mark.isEmpty()) continue;
    painter.fillRect(bar.mark, kMarkBack);
    Frame(painter, bar.mark, kFrame);
    painter.setFont(bar.markFont);
    painter.setPen(Qt::black);
    DrawText(painter, bar.markText, images);
  }
}

void PaintLegend(QPainter& painter, const ChartLayout& layout, TextImages* images) {
  if (layout.legend.isEmpty()) return;
  const QRect& frame = layout.legend;
  painter.fillRect(frame.translated(3, 3), QColor(0, 0, 0, 60));
  painter.fillRect(frame, Qt::white);
  Frame(painter, frame, kFrame);
  for (size_t r = 1; layout.look.legendDividingLines && r < layout.legendRows.size(); ++r)
    StraightLine(painter,
                 {frame.left() + 1, layout.legendRows[r].top(), frame.right() - 1,
                  layout.legendRows[r].top()},
                 kGrid);
  for (const LegendEntry& e : layout.legendEntries) {
    if (e.box.isEmpty()) continue;
    painter.fillRect(e.box, e.color);
    Frame(painter, e.box, kFrame);
  }
  painter.setFont(layout.legendFont);
  painter.setPen(layout.look.legendColor);
  for (const LegendEntry& e : layout.legendEntries) {
    DrawText(painter, e.valueText, images);
    DrawText(painter, e.labelText, images);
  }
}

}  // namespace

void PaintChart(QPainter& painter, const ChartLayout& layout, TextImages* images) {
  PaintBackground(painter, layout);
  PaintTitle(painter, layout, images);
  if (!layout.plot.isEmpty()) {
    PaintWalls(painter, layout);
    PaintAxis(painter, layout, images);
    PaintBars(painter, layout);
    PaintMarks(painter, layout, images);
  }
  PaintLegend(painter, layout, images);
}

TextImages::TextImages() : images_(kBytes) {}
TextImages::~TextImages() = default;

const QImage* TextImages::Of(const PlacedText& placed, const QFont& font, const QColor& color,
                             QSize size) {
  const QString key = font.key() + u'|' + color.name(QColor::HexArgb) + u'|' + placed.shaped.text();
  if (QImage* image = images_.object(key)) return image;
  auto rendered = std::make_unique<QImage>(size, QImage::Format_ARGB32_Premultiplied);
  if (rendered->isNull()) return nullptr;  // short of memory: drawn as outlines, slower but whole
  rendered->fill(Qt::transparent);
  QPainter p(rendered.get());
  p.setFont(font);
  p.setPen(color);
  p.drawStaticText(QPoint(0, 0), placed.shaped);
  p.end();
  const qsizetype bytes = rendered->sizeInBytes();
  QImage* image = rendered.get();
  return images_.insert(key, rendered.release(), bytes) ? image : nullptr;  // else too large
}

void PaintRubberBand(QPainter& painter, const QRect& band) {
  if (band.isEmpty()) return;
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.setBrush(QColor(0x30, 0x60, 0xC0, 40));
  painter.drawRect(band.adjusted(0, 0, -1, -1));
}
