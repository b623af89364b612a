#include "chartpaint.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

const QColor kLeftWall(0xEE, 0xF0, 0xF2);
const QColor kFloor(0xE2, 0xE4, 0xE6);
const QColor kWallEdge(0xA0, 0xA4, 0xA8);
const QColor kGrid(0xDC, 0xDF, 0xE2);
const QColor kZeroLine(0x80, 0x84, 0x88);
const QColor kMarkBack(0xFF, 0xFF, 0xE6);
const QColor kFrame(0x70, 0x70, 0x70);

QColor Mix(const QColor& a, const QColor& b, double share) {
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                          float(a.greenF() + (b.greenF() - a.greenF()) * share),
                          float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

void PaintBackground(QPainter& painter, const ChartLayout& layout, const ChartLook& look) {
  const QRect all(QPoint(0, 0), layout.size);
  if (!look.gradientVisible) {
    painter.fillRect(all, BtnFaceColor());
    return;
  }
  QLinearGradient gradient(0, 0, 0, layout.size.height());
  gradient.setColorAt(0, Qt::white);
  gradient.setColorAt(1, look.gradientEnd);
  painter.fillRect(all, gradient);
}

void PaintTitle(QPainter& painter, const ChartLayout& layout, const ChartLook& look) {
  if (layout.titleText.isEmpty()) return;
  painter.setFont(look.titleFont);
  painter.setPen(look.titleColor);
  painter.drawText(layout.title, Qt::AlignCenter | Qt::TextSingleLine, layout.titleText);
}

// Back wall, left wall and floor, each wall with the thickness it is given.
void PaintWalls(QPainter& painter, const ChartLayout& layout, const ChartLook& look) {
  const QRect& p = layout.plot;
  const int l = p.left(), t = p.top(), r = p.left() + p.width(), b = p.top() + p.height();
  const int d = layout.depth;
  const int side = std::clamp(look.leftWallSize, 0, 50), floor = std::clamp(look.bottomWallSize, 0, 50);
  painter.setPen(kWallEdge);
  painter.setBrush(look.backWall);
  painter.drawRect(QRect(l + d, t - d, p.width(), p.height()));
  painter.setBrush(kLeftWall);
  painter.drawPolygon(QPolygon({{l, t}, {l + d, t - d}, {l + d, b - d}, {l, b}}));
  painter.setBrush(kFloor);
  painter.drawPolygon(QPolygon({{l, b}, {r, b}, {r + d, b - d}, {l + d, b - d}}));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kWallEdge);
  if (side > 0) painter.drawRect(QRect(l - side, t, side, b - t));
  if (floor > 0) {
    painter.drawRect(QRect(l - side, b, r - l + side, floor));
    painter.drawPolygon(QPolygon({{r, b}, {r + d, b - d}, {r + d, b - d + floor}, {r, b + floor}}));
  }
}

// Grid lines run across the left wall and the back wall; labels stand left of the front edge.
void PaintAxis(QPainter& painter, const ChartLayout& layout, const ChartLook& look) {
  const QRect& p = layout.plot;
  const int l = p.left(), r = p.left() + p.width(), d = layout.depth;
  const int axisX = l - std::clamp(look.leftWallSize, 0, 50) - 1;
  painter.setFont(layout.axisFont);
  for (const AxisTick& tick : layout.ticks) {
    const bool zero = layout.zeroY && tick.y == *layout.zeroY;
    painter.setPen(zero ? kZeroLine : kGrid);
    painter.drawPolyline(QPolygon({{l, tick.y}, {l + d, tick.y - d}, {r + d, tick.y - d}}));
    painter.setPen(look.axisColor);
    painter.drawLine(axisX - 4, tick.y, axisX, tick.y);
    painter.drawText(tick.textRect, Qt::AlignRight | Qt::AlignVCenter, tick.text);
  }
  painter.drawLine(axisX, p.top(), axisX, p.top() + p.height());
}

void PaintBars(QPainter& painter, const ChartLayout& layout) {
  painter.setPen(Qt::NoPen);
  painter.setRenderHint(QPainter::Antialiasing, true);  // the 45-degree edges of top and side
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
  painter.setRenderHint(QPainter::Antialiasing, false);
}

void PaintMarks(QPainter& painter, const ChartLayout& layout) {
  for (const BarGeometry& bar : layout.bars) {
    if (bar.mark.isEmpty()) continue;
    painter.setPen(kFrame);
    painter.drawLine(bar.markArrow);
    painter.setBrush(kMarkBack);
    painter.drawRect(bar.mark.adjusted(0, 0, -1, -1));
    painter.setFont(layout.markFonts[bar.series]);
    painter.setPen(Qt::black);
    painter.drawText(bar.mark, Qt::AlignCenter | Qt::TextSingleLine, bar.markText);
  }
}

void PaintLegend(QPainter& painter, const ChartLayout& layout, const ChartLook& look) {
  if (layout.legend.isEmpty()) return;
  const QRect frame = layout.legend.adjusted(0, 0, -1, -1);
  painter.fillRect(frame.translated(3, 3), QColor(0, 0, 0, 60));
  painter.setPen(kFrame);
  painter.setBrush(Qt::white);
  painter.drawRect(frame);
  painter.setFont(layout.legendFont);
  for (size_t r = 0; r < layout.legendEntries.size(); ++r) {
    const LegendEntry& e = layout.legendEntries[r];
    if (r > 0 && look.legendDividingLines) {
      painter.setPen(kGrid);
      const int y = layout.legendRows[r].top();
      painter.drawLine(frame.left() + 1, y, frame.right() - 1, y);
    }
    if (!e.box.isEmpty()) {
      painter.setPen(kFrame);
      painter.setBrush(e.color);
      painter.drawRect(e.box.adjusted(0, 0, -1, -1));
    }
    painter.setPen(look.legendColor);
    painter.drawText(e.value, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, e.valueText);
    painter.drawText(e.label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, e.labelText);
  }
}

}  // namespace

void PaintChart(QPainter& painter, const ChartLayout& layout, const ChartLook& look) {
  PaintBackground(painter, layout, look);
  PaintTitle(painter, layout, look);
  if (!layout.plot.isEmpty()) {
    PaintWalls(painter, layout, look);
    PaintAxis(painter, layout, look);
    PaintBars(painter, layout);
    PaintMarks(painter, layout);
  }
  PaintLegend(painter, layout, look);
}

void PaintRubberBand(QPainter& painter, const QRect& band) {
  if (band.isEmpty()) return;
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.setBrush(QColor(0x30, 0x60, 0xC0, 40));
  painter.drawRect(band.adjusted(0, 0, -1, -1));
}
