#pragma once
// Draws a ChartLayout: background, title, walls, value axis, bars, marks, legend, rubber band.
// Computes no positions of its own beyond fixed offsets from the layout.
#include <QRect>

#include "chartlayout.h"
#include "chartlook.h"

class QPainter;

void PaintChart(QPainter& painter, const ChartLayout& layout, const ChartLook& look);
void PaintRubberBand(QPainter& painter, const QRect& band);
