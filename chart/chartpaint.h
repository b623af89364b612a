#pragma once
// Draws a ChartLayout: background, title, walls, value axis, bars, marks, legend, rubber band.
// Computes no positions of its own beyond fixed offsets from the layout, and reads nothing but
// the layout and fixed colours: what a repaint must cover is what differs between two layouts.
#include <QRect>

#include "chartlayout.h"

class QPainter;

void PaintChart(QPainter& painter, const ChartLayout& layout);
void PaintRubberBand(QPainter& painter, const QRect& band);
