#include "chart.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>
#include <utility>

#include "chartdamage.h"
#include "chartpaint.h"

namespace {

constexpr int kZoomAnimationMs = 150;

}  // namespace

TChart::TChart(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::ClickFocus);         // for Escape, which undoes a zoom
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted: nothing beneath need be
  animation_ = new QVariantAnimation(this);
  animation_->setDuration(kZoomAnimationMs);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  animation_->setEasingCurve(QEasingCurve::OutCubic);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this] { Invalidate(); });
  connect(animation_, &QVariantAnimation::finished, this, [this] { Invalidate(); });
}

TChart::~TChart() {
  // The series are deleted as children after this body, when series_ is gone: let go first.
  for (TBarSeries* s : std::as_const(series_)) s->chart_ = nullptr;
  series_.clear();
}

void TChart::ClearSeriesList() {
  const QList<TBarSeries*> old = std::exchange(series_, {});
  for (TBarSeries* s : old) {
    s->chart_ = nullptr;
    delete s;
  }
  Invalidate();
}

void TChart::Attach(TBarSeries* series) {
  series->chart_ = this;
  series_.append(series);
  Invalidate();
}

void TChart::Detach(TBarSeries* series) {
  series_.removeOne(series);
  series->chart_ = nullptr;
  Invalidate();
}

void TChart::SetLook(const std::function<void(ChartLook&)>& change) {
  change(look_);
  Invalidate();
}

void TChart::SetLegendVisible(bool visible) {
  SetLook([&](ChartLook& l) { l.legendVisible = visible; });
}
void TChart::SetLegendFontSize(int points) {
  SetLook([&](ChartLook& l) { l.legendFontSize = points; });
}
void TChart::SetTitle(const QString& text, const QFont& font, TColor color) {
  SetLook([&](ChartLook& l) {
    l.title = text;
    l.titleFont = font;
    l.titleColor = ToQColor(color);
  });
}
void TChart::SetChart3DPercent(int percent) {
  SetLook([&](ChartLook& l) { l.chart3DPercent = percent; });
}
void TChart::SetView3D(int elevation, int rotation, int perspective) {
  SetLook([&](ChartLook& l) {
    l.elevation = elevation;
    l.rotation = rotation;
    l.perspective = perspective;
  });
}
void TChart::SetGradient(bool visible, TColor endColor) {
  SetLook([&](ChartLook& l) {
    l.gradientVisible = visible;
    l.gradientEnd = ToQColor(endColor);
  });
}
void TChart::SetBackWallColor(TColor color) {
  SetLook([&](ChartLook& l) { l.backWall = ToQColor(color); });
}
void TChart::SetLeftWallSize(int size) {
  SetLook([&](ChartLook& l) { l.leftWallSize = size; });
}
void TChart::SetBottomWallSize(int size) {
  SetLook([&](ChartLook& l) { l.bottomWallSize = size; });
}
void TChart::SetLegendColorWidth(int width) {
  SetLook([&](ChartLook& l) { l.legendColorWidth = width; });
}
void TChart::SetLegendDividingLines(bool visible) {
  SetLook([&](ChartLook& l) { l.legendDividingLines = visible; });
}
void TChart::SetLegendFont(const QFont& font, TColor color) {
  SetLook([&](ChartLook& l) {
    l.legendFont = font;
    l.legendColor = ToQColor(color);
    // A font given in pixels (at 96 per inch) has no point size of its own.
    l.legendFontSize =
        font.pointSize() > 0 ? font.pointSize() : int(std::lround(font.pixelSize() * 72.0 / 96.0));
  });
}
void TChart::SetTopAxisLabelsFont(const QFont& font, TColor color) {
  SetLook([&](ChartLook& l) {
    l.topAxisFont = font;
    l.topAxisColor = ToQColor(color);
  });
}
void TChart::SetAnimatedZoom(bool animated) { animatedZoom_ = animated; }

const TChart::Layout& TChart::CurrentLayout() const {
  // The size is part of the key: a hidden widget gets its resize events only when shown.
  if (!layout_ || layout_->size != size())
    layout_ = ComputeChartLayout(size(), look_, series_, ShownView(), this, shaped_);
  return *layout_;
}

void TChart::Invalidate() {
  layout_.reset();
  if (updatePending_) return;
  updatePending_ = true;
  QMetaObject::invokeMethod(this, &TChart::UpdateChanged, Qt::QueuedConnection);
}

void TChart::UpdateChanged() {
  updatePending_ = false;
  const Layout& now = CurrentLayout();
  if (onScreen_ && isVisible())
    update(ChangedRegion(*onScreen_, now));
  else
    update();
  onScreen_ = now;
}

void TChart::changeEvent(QEvent* event) {
  // A font, style or screen change may change every text's size, a palette change the face
  // colour the layout holds.
  layout_.reset();
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
    shaped_.Clear();  // the same font may shape differently now
  onScreen_.reset();
  QWidget::changeEvent(event);
}

void TChart::resizeEvent(QResizeEvent* event) {
  onScreen_.reset();  // Qt repaints the whole widget after a resize
  QWidget::resizeEvent(event);
}

int TChart::BarAt(const QPoint& p) const {
  const Layout& layout = CurrentLayout();
  const int k = layout.BarAt(p);
  return k < 0 ? -1 : layout.bars[k].index;
}

void TChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintChart(painter, CurrentLayout(), &textImages_);
  if (dragging_) PaintRubberBand(painter, RubberBand());
}

QSize TChart::sizeHint() const { return {640, 400}; }
QSize TChart::minimumSizeHint() const { return {120, 90}; }
