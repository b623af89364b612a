#include "markplacer.h"

#include <QFontMetricsF>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include "barseries.h"
#include "chartlayout_p.h"
#include "sysutils.h"

namespace {

// The next smaller size a mark is tried at: a tenth smaller, at least a point.
int Smaller(int points) { return points - std::max(1, points / 10); }

// A negative bar's mark hangs below the bar's end; every other stands above it.
bool Below(const BarGeometry& bar) { return bar.mark.top() >= bar.markArrow.y2(); }

// The mark moved in from the edges of `area` that it runs past.
QRect MovedIn(QRect mark, const QRect& area) {
  if (mark.right() > area.right()) mark.moveRight(area.right());
  if (mark.left() < area.left()) mark.moveLeft(area.left());
  if (mark.bottom() > area.bottom()) mark.moveBottom(area.bottom());
  if (mark.top() < area.top()) mark.moveTop(area.top());
  return mark;
}

// Where `mark` stands, else the nearest free place clear of the marks placed before it, staggered
// in height; nullopt where none inside `area` is free.
std::optional<QRect> ClearPlace(const QRect& mark, bool below, const QRect& area,
                                const std::vector<QRect>& placed) {
  auto clear = [&](const QRect& r) {
    if (!area.contains(r)) return false;
    const QRect widened =
        r.adjusted(-kMarkClearance, -kMarkClearance, kMarkClearance, kMarkClearance);
    return std::none_of(placed.begin(), placed.end(),
                        [&](const QRect& other) { return other.intersects(widened); });
  };
  if (clear(mark)) return mark;
  std::optional<QRect> best;
  const auto distance = [&](const QRect& r) { return std::abs(r.top() - mark.top()); };
  for (const QRect& other : placed) {
    // Away from the bar first (above it, or below a negative one); over the bar only where the
    // chart has no room left beyond it.
    QRect away = mark, over = mark;
    if (below) {
      away.moveTop(other.bottom() + 1 + kMarkClearance);
      over.moveBottom(other.top() - 1 - kMarkClearance);
    } else {
      away.moveBottom(other.top() - 1 - kMarkClearance);
      over.moveTop(other.bottom() + 1 + kMarkClearance);
    }
    for (const QRect& candidate : {away, over})
      if (clear(candidate) && (!best || distance(candidate) < distance(*best))) best = candidate;
    // The marks before it are looked at in the order they were placed (the title, then bar by
    // bar); the first one that this mark can stand clear beyond, away from its bar, ends the
    // search when that place is the nearest found so far. A later mark might give a nearer
    // place: the rule stacks a mark on the earliest mark it clears, which is how the charts look
    // (without it most crowded charts would place their marks otherwise), and it spares the rest
    // of the pass.
    if (best && *best == away) break;
  }
  return best;
}

// A mark's font at a smaller size, with its metrics: made once per size for all the marks of a
// layout.
struct MarkSize {
  QFont font;
  QFontMetrics metrics;
  QFontMetricsF advances;  // unrounded: a mark's width is measured without shaping it
};

// A mark drawn smaller: its size and where it finds room at it.
struct Shrink {
  int points = 0;
  QRect at;
};

class MarkPlacer {
 public:
  MarkPlacer(const ChartLayout& layout, const QList<TBarSeries*>& series,
             const QPaintDevice* device, ShapedTexts& shaped)
      : layout_(layout), series_(series), device_(device), shaped_(shaped) {
    const int right = layout.legend.isEmpty() ? layout.size.width() - 1
                                              : layout.legend.left() - 1 - kMarkClearance;
    area_ = QRect(QPoint(0, 0), QPoint(std::max(0, right), layout.size.height() - 1));
    if (!layout.titleText.text.isEmpty())
      title_ =
          QRect(layout.titleText.topLeft, QSize(layout.titleText.width, layout.title.height()));
  }

  // Places every mark of `bars`, in order, each clear of the title and of the marks before it:
  // where it stands at its own size, else moved to a clear place (only if its size is within
  // `cap` points), else at the largest size from the cap down that has one. Returns how many
  // found no clear place even at kMinMarkPoints: those are left where they stand.
  int Place(std::vector<BarGeometry>& bars, int cap) {
    std::vector<QRect> placed;
    if (!title_.isEmpty()) placed.push_back(title_);
    int unplaced = 0;
    for (size_t k = 0; k < bars.size(); ++k) {
      BarGeometry& bar = bars[k];
      if (bar.mark.isEmpty()) continue;
      const bool below = Below(bar);
      const QRect start = MovedIn(bar.mark, area_);
      const int own = bar.markFont.pointSize();
      std::optional<QRect> at = ClearPlace(start, below, area_, placed);
      if (own > cap && at != start) at.reset();  // moved: only at the cap or smaller
      if (!at) {
        if (const std::optional<Shrink> shrink =
                ShrunkToFit(k, bar, below, std::min(cap, Smaller(own)), placed)) {
          DrawSmaller(k, bar, below, shrink->points);
          at = shrink->at;
        }
      }
      if (!at) ++unplaced;
      MoveTo(bar, below, at.value_or(start));
      placed.push_back(bar.mark);
    }
    return unplaced;
  }

  // Shapes the texts of the marks drawn smaller, in their boxes as placed: only the placing that
  // is kept pays for shaping.
  void ShapeShrunk(std::vector<BarGeometry>& bars) {
    for (BarGeometry& bar : bars) {
      if (bar.mark.isEmpty() || bar.markFont == layout_.markFonts[bar.series]) continue;
      const MarkSize& size = SizeOf(bar.series, bar.markFont.pointSize());
      bar.markText = Shaped(shaped_, bar.markText.text, size.font);
      ::Place(bar.markText, bar.mark, size.metrics, Qt::AlignHCenter);
    }
  }

 private:
  // The mark at the largest size from `points` down that finds a clear place. A mark with no room
  // even at the smallest size is not tried at the others.
  std::optional<Shrink> ShrunkToFit(size_t k, const BarGeometry& bar, bool below, int points,
                                    const std::vector<QRect>& placed) {
    if (points < kMinMarkPoints) return std::nullopt;
    const std::optional<QRect> smallest = RoomAt(k, bar, below, kMinMarkPoints, placed);
    if (!smallest) return std::nullopt;
    for (; points > kMinMarkPoints; points = Smaller(points))
      if (const std::optional<QRect> at = RoomAt(k, bar, below, points, placed))
        return Shrink{points, *at};
    return Shrink{kMinMarkPoints, *smallest};
  }

  // Where the mark at `points` finds a clear place, if it does.
  std::optional<QRect> RoomAt(size_t k, const BarGeometry& bar, bool below, int points,
                              const std::vector<QRect>& placed) {
    const MarkSize& size = SizeOf(bar.series, points);
    const QRect box = MarkBox(bar, below, TextAt(k, bar, points).width, size.metrics);
    return ClearPlace(MovedIn(box, area_), below, area_, placed);
  }

  // The bar's mark at `points`, its box where its connector first ends; the text is shaped once
  // its place is final (ShapeShrunk).
  void DrawSmaller(size_t k, BarGeometry& bar, bool below, int points) {
    const MarkSize& size = SizeOf(bar.series, points);
    const ShrunkText& text = TextAt(k, bar, points);
    bar.markText = PlacedText{};
    bar.markText.text = text.text;
    bar.markFont = size.font;
    bar.mark = MarkBox(bar, below, text.width, size.metrics);
  }

  // The mark's box moved to `at`, its text with it and its connector drawn to it.
  static void MoveTo(BarGeometry& bar, bool below, const QRect& at) {
    if (at == bar.mark) return;
    bar.markText.topLeft += at.topLeft() - bar.mark.topLeft();
    const int x = bar.markArrow.x1();
    const int end = below ? bar.markArrow.y1() : bar.markArrow.y2();  // the bar's end
    const int from = below ? at.top() - 1 : at.bottom() + 1;
    bar.markArrow =
        below ? QLine(x, end, x, std::max(end, from)) : QLine(x, std::min(end, from), x, end);
    bar.mark = at;
  }

  const MarkSize& SizeOf(int series, int points) {
    auto it = sizes_.find(points);
    if (it == sizes_.end()) {
      QFont font = layout_.markFonts[series];
      font.setPointSize(points);
      it = sizes_
               .emplace(points,
                        MarkSize{font, QFontMetrics(font, device_), QFontMetricsF(font, device_)})
               .first;
    }
    return it->second;
  }

  struct ShrunkText {
    QString text;  // cut to the chart's width at its size
    int width = 0;
  };

  // The text of mark `k` at `points` and its width, measured without shaping; kept for the
  // later passes of the search.
  const ShrunkText& TextAt(size_t k, const BarGeometry& bar, int points) {
    auto [at, made] = texts_.try_emplace({k, points});
    ShrunkText& shrunk = at->second;
    if (made) {
      const MarkSize& size = SizeOf(bar.series, points);
      const int widest = std::max(1, layout_.size.width() - 2 * kMarkPadX);  // as LayOutBar cuts
      shrunk.text = OneLine(series_[bar.series]->MarkText(bar.index));
      double width = size.advances.horizontalAdvance(shrunk.text);
      if (width > widest) {
        shrunk.text = size.metrics.elidedText(shrunk.text, Qt::ElideRight, widest);
        width = size.advances.horizontalAdvance(shrunk.text);
      }
      // Shaped, the text may take a pixel more than its advances add up to.
      shrunk.width = ClampToInt(std::ceil(width) + 1, 0, widest);
    }
    return shrunk;
  }

  const ChartLayout& layout_;
  const QList<TBarSeries*>& series_;
  const QPaintDevice* device_;
  ShapedTexts& shaped_;
  QRect area_, title_;
  std::map<int, MarkSize> sizes_;                       // by point size
  std::map<std::pair<size_t, int>, ShrunkText> texts_;  // by position in the bars and point size
};

// The caps below the largest mark's size, from large to small, down to kMinMarkPoints.
std::vector<int> Caps(const std::vector<BarGeometry>& bars) {
  int largest = 0;
  for (const BarGeometry& bar : bars)
    if (!bar.mark.isEmpty()) largest = std::max(largest, bar.markFont.pointSize());
  std::vector<int> caps;
  for (int points = Smaller(largest); points >= kMinMarkPoints; points = Smaller(points))
    caps.push_back(points);
  return caps;
}

}  // namespace

void PlaceMarks(ChartLayout& layout, const QList<TBarSeries*>& series, const QPaintDevice* device,
                ShapedTexts& shaped) {
  MarkPlacer placer(layout, series, device, shaped);
  const std::vector<BarGeometry> laidOut = layout.bars;
  if (placer.Place(layout.bars, std::numeric_limits<int>::max()) == 0) {
    placer.ShapeShrunk(layout.bars);
    return;
  }
  // The largest cap that gives every mark room, tried from the largest down: placing is greedy,
  // and a smaller cap can give less room (a mark drawn smaller stands where it pushes a later one
  // out), so a search by halves could miss it.
  for (int cap : Caps(laidOut)) {
    std::vector<BarGeometry> trial = laidOut;
    if (placer.Place(trial, cap) == 0) {
      layout.bars = std::move(trial);
      break;
    }
  }  // none: the first placing stands
  placer.ShapeShrunk(layout.bars);
}

std::vector<std::pair<int, bool>> RoomUnderEachCap(const ChartLayout& layout,
                                                   const QList<TBarSeries*>& series,
                                                   const QPaintDevice* device,
                                                   ShapedTexts& shaped) {
  MarkPlacer placer(layout, series, device, shaped);
  std::vector<std::pair<int, bool>> room;
  for (int cap : Caps(layout.bars)) {
    std::vector<BarGeometry> trial = layout.bars;
    room.emplace_back(cap, placer.Place(trial, cap) == 0);
  }
  return room;
}
