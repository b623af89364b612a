#include "fitarea.h"

#include <algorithm>
#include <limits>

QRect FitIntoArea(const QRect& client, const QMargins& frame, const QRect& area, bool sizeable,
                  const QSize& minimum) {
  // In 64 bits, so that no size or position the window system reports can overflow.
  struct Span {
    qint64 start, size;
    qint64 end() const { return start + size; }
  };
  const auto positive = [](int value) { return qint64(std::max(value, 0)); };
  const auto fit = [&](Span outer, qint64 areaStart, qint64 areaSize, qint64 margins,
                       qint64 least) {
    if (sizeable) outer.size = std::max(std::min(outer.size, areaSize), least + margins);
    // The far edge in first, then the near one, so that a window larger than the area keeps its
    // title bar and its left edge on the screen.
    if (outer.end() > areaStart + areaSize) outer.start = areaStart + areaSize - outer.size;
    if (outer.start < areaStart) outer.start = areaStart;
    return outer;
  };
  const qint64 left = positive(frame.left()), top = positive(frame.top());
  const qint64 across = left + positive(frame.right()), down = top + positive(frame.bottom());
  const Span columns{client.x() - left, positive(client.width()) + across};
  const Span rows{client.y() - top, positive(client.height()) + down};
  const qint64 areaWidth = positive(area.width()), areaHeight = positive(area.height());
  const auto inside = [](Span outer, qint64 areaStart, qint64 areaSize) {
    return outer.start >= areaStart && outer.end() <= areaStart + areaSize;
  };
  if (areaWidth == 0 || areaHeight == 0 ||
      (inside(columns, area.x(), areaWidth) && inside(rows, area.y(), areaHeight)))
    return client;
  const Span x = fit(columns, area.x(), areaWidth, across, positive(minimum.width()));
  const Span y = fit(rows, area.y(), areaHeight, down, positive(minimum.height()));
  const auto clamp = [](qint64 value) {
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min() / 2,
                                  std::numeric_limits<int>::max() / 2));
  };
  return QRect(clamp(x.start + left), clamp(y.start + top), clamp(x.size - across),
               clamp(y.size - down));
}
