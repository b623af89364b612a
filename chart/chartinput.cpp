// The chart's input and zoom: a press on a bar raises OnClickSeries; drags, Escape and double
// clicks zoom in and out.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <cmath>

#include "chart.h"
#include "handlererrors.h"

namespace {

// A drag shorter than this in either direction is a click, not a zoom.
constexpr int kMinDrag = 4;

ViewWindow Between(const ViewWindow& a, const ViewWindow& b, double t) {
  auto mix = [t](double x, double y) { return x + (y - x) * t; };
  return {mix(a.x0, b.x0), mix(a.x1, b.x1), mix(a.v0, b.v0), mix(a.v1, b.v1)};
}

// Deeper zooms would give tick labels that repeat (three decimals) or exhaust double precision.
bool ZoomableSpan(double lo, double hi, double minimum) {
  return hi - lo >= std::max(minimum, std::fabs(lo + hi) * 1e-9);
}

}  // namespace

std::optional<ViewWindow> TChart::ShownView() const {
  if (animation_->state() == QAbstractAnimation::Running)
    return Between(animFrom_, animTo_, animation_->currentValue().toDouble());
  return zoom_;
}

void TChart::ShowView(const std::optional<ViewWindow>& target) {
  const ViewWindow from = CurrentLayout().view;
  animation_->stop();
  zoom_ = target;
  Invalidate();
  if (animatedZoom_ && isVisible()) {
    animFrom_ = from;
    animTo_ = CurrentLayout().view;
    animation_->start();
    Invalidate();  // the view now moves with the animation
  }
}

void TChart::ZoomRect(const QRect& rect) {
  const Layout& layout = CurrentLayout();
  const QRect r = rect.normalized().intersected(layout.plot);
  if (r.width() < kMinDrag || r.height() < kMinDrag) return;
  const ViewWindow view{layout.xMap.ToValue(r.left()), layout.xMap.ToValue(r.right() + 1),
                        layout.yMap.ToValue(r.bottom() + 1), layout.yMap.ToValue(r.top())};
  if (!ZoomableSpan(view.x0, view.x1, 1e-3) || !ZoomableSpan(view.v0, view.v1, 1e-2)) return;
  ShowView(view);
}

void TChart::UndoZoom() {
  if (zoom_) ShowView(std::nullopt);
}

QRect TChart::RubberBand() const {
  return dragging_ ? QRect(dragOrigin_, dragPoint_).normalized() : QRect();
}

bool TChart::IsZoomAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

bool TChart::ClickBar(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const Layout& layout = CurrentLayout();  // the handler may invalidate it: read it first
  const int k = layout.BarAt(p);
  if (k < 0 || layout.bars[k].series >= series_.size()) return false;
  event->accept();
  TBarSeries* series = series_[layout.bars[k].series];
  const int index = layout.bars[k].index;
  const Qt::MouseButton button = event->button();
  const Qt::KeyboardModifiers shift = event->modifiers();
  // A copy: the handler may assign OnClickSeries, or delete the series, or run a nested loop in
  // which the release goes elsewhere. Nothing of the press is used once it returns.
  const auto handler = OnClickSeries;
  if (handler) RunHandler(this, [&] { handler(this, series, index, button, shift, p.x(), p.y()); });
  return true;
}

void TChart::mousePressEvent(QMouseEvent* event) {
  dragging_ = false;
  if (ClickBar(event)) return;  // a press on a bar starts no zoom
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton &&
      CurrentLayout().Box().containsPoint(p, Qt::OddEvenFill)) {
    dragging_ = true;
    dragOrigin_ = dragPoint_ = p;
  }
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  // The release may have gone to another window (a dialog); the drag ends with the button.
  if (!(event->buttons() & Qt::LeftButton)) dragging_ = false;
  dragPoint_ = event->position().toPoint();
  update();
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  update();
  const QPoint delta = event->position().toPoint() - dragOrigin_;
  // Down and right zooms in; a drag up or left undoes the zoom.
  if (delta.x() >= kMinDrag && delta.y() >= kMinDrag)
    ZoomRect(QRect(dragOrigin_, event->position().toPoint()));
  else if (delta.x() <= -kMinDrag || delta.y() <= -kMinDrag)
    UndoZoom();
}

void TChart::mouseDoubleClickEvent(QMouseEvent* event) {
  dragging_ = false;
  if (ClickBar(event)) return;  // the second press of a double click is a press too
  if (event->button() == Qt::LeftButton) UndoZoom();
}

// While a drag or a zoom is there to undo, Escape belongs to the chart, before any shortcut of
// its window takes it.
bool TChart::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plainEscape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
    if (plainEscape && (dragging_ || zoom_)) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void TChart::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape || (!dragging_ && !zoom_)) {
    QWidget::keyPressEvent(event);
    return;
  }
  if (dragging_) {
    dragging_ = false;
    update();
  } else {
    UndoZoom();
  }
}
