/*
 * Decides whether a painter's target is an image that can be written to directly, then scales
 * picture areas into its bits. DirectTarget supplies the image and offset that ScaleInto takes.
 * Large paints are split between the calling thread and one helper, and both halves are finished
 * before ScaleInto returns.
 */
#include "directpaint_p.h"

#include <QPaintEngine>
#include <system_error>
#include <thread>

#include "platform.h"
#include "workarounds.h"

namespace directpaint {

QImage* DirectTarget(QPainter& painter, QPoint* offset) {
  if (!WorkaroundOn(Workaround::DirectPaint)) return nullptr;
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
      engine->paintDevice()->devType() != QInternal::Image)
    return nullptr;
  auto* image = static_cast<QImage*>(engine->paintDevice());
  const QTransform transform = painter.deviceTransform();
  // The cast drops any fraction, so the comparison below rejects a shift such as 10.5, which no
  // whole pixel offset can express.
  const QPoint shift(int(transform.dx()), int(transform.dy()));
  if (transform.type() > QTransform::TxTranslate || shift.x() != transform.dx() ||
      shift.y() != transform.dy() || painter.opacity() != 1.0 ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      (image->format() != QImage::Format_RGB32 &&
       image->format() != QImage::Format_ARGB32_Premultiplied) ||
      !image->isDetached() || image->devicePixelRatio() != 1.0)
    return nullptr;
  *offset = shift;
  return image;
}

bool ScaleInto(const PictureScaler& scaler, const std::vector<QRect>& areas, QImage& target,
               QPoint offset) {
  uchar* bits = target.bits();  // not shared (DirectTarget checked): no copy is made
  const qsizetype line = target.bytesPerLine();
  auto draw = [&](const QRect& area) {
    // Wraps the area's own pixels without copying, keeping the target's line length. An area at
    // (10, 20) with offset (5, 3) starts at byte 23 * line + 15 * 4.
    QImage into(bits + (area.top() + offset.y()) * line + (area.left() + offset.x()) * 4,
                area.width(), area.height(), line, QImage::Format_RGB32);
    return scaler.Draw(area, into);
  };
  long long pixels = 0;
  for (const QRect& area : areas) pixels += (long long)area.width() * area.height();
  std::vector<QRect> mine, other;
  for (const QRect& area : areas) {
    if (pixels < kSharedPaintPixels || area.height() < 2) {
      mine.push_back(area);
      continue;
    }
    // With a height of 5, half is 2: this thread gets rows 0 and 1, the other list rows 2 to 4, so
    // the two never write the same row.
    const int half = area.height() / 2;
    mine.push_back(area.adjusted(0, 0, 0, half - area.height()));
    other.push_back(area.adjusted(0, half, 0, 0));
  }
  bool otherDrawn = true;
  std::thread helper;
  if (!other.empty() && !ThreadsAffordable()) {
    mine.insert(mine.end(), other.begin(), other.end());
  } else if (!other.empty()) {
    try {
      // Only the helper writes otherDrawn while it runs; this thread reads it after the join.
      helper = std::thread([&] {
        for (const QRect& area : other) otherDrawn = otherDrawn && draw(area);
      });
    } catch (const std::system_error&) {  // no thread to be had: all on this one
      mine.insert(mine.end(), other.begin(), other.end());
    }
  }
  bool drawn = true;
  for (const QRect& area : mine) drawn = drawn && draw(area);
  if (helper.joinable()) helper.join();  // before Qt flushes or touches the buffer again
  return drawn && otherDrawn;
}

}  // namespace directpaint
