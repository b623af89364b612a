#pragma once
// The chart's fixed look as a window definition sets it, and the zoom window. Plain data: the
// layout reads it, the chart's setters fill it.
#include <QColor>
#include <QFont>
#include <QString>

#include "graphics.h"

struct ChartLook {
  QString title;
  QFont titleFont = PixelFont(QStringLiteral("Arial"), 16);
  QColor titleColor = ToQColor(clBlue);

  int chart3DPercent = 15;
  // The window definition sets these, so they are kept as set, but nothing reads them: the view is
  // always the oblique one of 315, 360, 0 (depth runs up and to the right at 45 degrees), and a bar
  // series uses the left and bottom axes only, so the top axis is never shown.
  int elevation = 315, rotation = 360, perspective = 0;
  QFont topAxisFont = PixelFont(QStringLiteral("Arial"), 11);
  QColor topAxisColor = ToQColor(clBlack);

  bool gradientVisible = false;
  QColor gradientEnd = ToQColor(clWhite);
  QColor backWall = ToQColor(clWhite);
  int leftWallSize = 0;
  int bottomWallSize = 0;

  bool legendVisible = true;
  int legendColorWidth = 20;
  bool legendDividingLines = false;
  QFont legendFont = PixelFont(QStringLiteral("Arial"), 11);
  QColor legendColor = ToQColor(clBlack);
  int legendFontSize = 8;  // as typed; clamped where drawn

  QFont axisFont = PixelFont(QStringLiteral("Arial"), 13);
  QColor axisColor = QColor(0x40, 0x40, 0x40);

  QFont marksFont = PixelFont(QStringLiteral("Arial"), 11);
};

// The part of the plot on show: x in bar slots (slot i holds point i), v in values.
struct ViewWindow {
  double x0 = 0, x1 = 1, v0 = 0, v1 = 1;
};
