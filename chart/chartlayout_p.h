#pragma once
// Inside the layout pass: what it shares with the mark placer (markplacer.cpp), and the pass
// without the placing of the marks, for the placer's tests.
#include <QFontMetrics>

#include "chartlayout.h"

constexpr int kMarkPadX = 5;
constexpr int kMarkPadY = 2;
constexpr int kMarkClearance = 2;  // spare pixels beyond a mark and its connector
// A mark with no room at its own size is drawn smaller, but never below the chart's default size.
constexpr int kMinMarkPoints = 8;

// Every text of the chart is one line.
QString OneLine(const QString& text);
// `text` on one line, shaped in `font` through `shaped`, not yet placed.
PlacedText Shaped(ShapedTexts& shaped, const QString& text, const QFont& font);
// Aligns the text in `rect` and centres it vertically.
void Place(PlacedText& placed, const QRect& rect, const QFontMetrics& fm, Qt::Alignment align);
// The box of a mark with text `textWidth` wide, at the end of the bar's connector as first laid
// out: above it, or below it for a negative bar.
QRect MarkBox(const BarGeometry& bar, bool below, int textWidth, const QFontMetrics& fm);

// ComputeChartLayout up to the marks: each where its bar puts it, at its series' size.
ChartLayout LayOutBeforeMarks(QSize size, const ChartLook& look, const QList<TBarSeries*>& series,
                              const std::optional<ViewWindow>& zoom, const QPaintDevice* device,
                              ShapedTexts& shaped);
