#pragma once
// Draws a ChartLayout: background, title, walls, value axis, bars, marks, legend, rubber band.
// Computes no positions of its own beyond fixed offsets from the layout, and reads nothing but
// the layout and fixed colours: what a repaint must cover is what differs between two layouts.
#include <QCache>
#include <QImage>
#include <QRect>
#include <QString>

#include "chartlayout.h"

class QPainter;

// One chart's large texts, each drawn once into an image that later paints copy. Qt draws glyphs
// taller than kLargestDrawnGlyph pixels as outlines at every paint, which makes a chart with large
// marks slow to repaint. Up to kBytes of images, the least recently used dropped first. It relies
// on an image of a text, copied pixel for pixel, giving what drawing the glyphs there gives
// (within a level, one blend's rounding): true where the painter maps one pixel to one device
// pixel (else the glyphs are drawn) and glyphs are smoothed in grey, as they are in an image.
class TextImages {
 public:
  static constexpr int kLargestDrawnGlyph = 64;  // pixels
  static constexpr qsizetype kBytes = 64 * 1024 * 1024;
  TextImages();
  ~TextImages();
  // `placed` drawn in `font` and `color` into an image of `size`; null when memory is short or
  // the image alone is larger than the cache.
  const QImage* Of(const PlacedText& placed, const QFont& font, const QColor& color, QSize size);

 private:
  QCache<QString, QImage> images_;  // cost: bytes
};

// `images` keeps the large texts drawn; null draws every text as glyphs.
void PaintChart(QPainter& painter, const ChartLayout& layout, TextImages* images);
void PaintRubberBand(QPainter& painter, const QRect& band);
