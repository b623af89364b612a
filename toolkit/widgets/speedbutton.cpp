#include "speedbutton.h"

#include <qdrawutil.h>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <utility>

#include "enterclick.h"
#include "forms.h"
#include "handlererrors.h"
#include "pictures.h"
#include "workarounds.h"

namespace {

// qDrawShadePanel's frame of one pixel, as four fills: Qt strokes its lines pixel by pixel, which
// on a wide button costs more than the rest of its paint.
void ShadeFrame(QPainter& painter, const QRect& r, const QPalette& palette, bool sunken) {
  if (r.width() < 2 || r.height() < 2) {  // where its lines overlap
    qDrawShadePanel(&painter, r, palette, sunken, 1, nullptr);
    return;
  }
  const QColor& upper = sunken ? palette.dark().color() : palette.light().color();
  const QColor& lower = sunken ? palette.light().color() : palette.dark().color();
  const int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
  painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, top)), upper);
  painter.fillRect(QRect(QPoint(left, top), QPoint(left, bottom - 1)), upper);
  painter.fillRect(QRect(QPoint(left, bottom), QPoint(right, bottom)), lower);
  painter.fillRect(QRect(QPoint(right, top), QPoint(right, bottom - 1)), lower);
}

}  // namespace

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
  connect(this, &QAbstractButton::clicked, this, [this] {
    EndDeferredRepaint();  // a handler that opens a modal dialog sees the button drawn
    RunHandler(this, OnClick);
  });
}

template <class F>
void TSpeedButton::WithDeferredRepaint(F&& handle) {
  const QPointer<TSpeedButton> guard(this);
  deferring_ = updatesEnabled();
  if (deferring_) setUpdatesEnabled(false);
  handle();
  if (guard) EndDeferredRepaint();
}

void TSpeedButton::EndDeferredRepaint() {
  if (!std::exchange(deferring_, false)) return;
  setUpdatesEnabled(true);  // schedules the repaint Qt's handling asked for
}

// Qt repaints a button at once on a press and on a release, each its own frame; the vote a click
// counts then repaints the chart in a third. Deferred, the button is drawn in one frame with the
// chart.
void TSpeedButton::mousePressEvent(QMouseEvent* event) {
  WithDeferredRepaint([&] { QAbstractButton::mousePressEvent(event); });
  if (event->button() == Qt::LeftButton) pointerHeld_ = isDown();
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pointerHeld_ = false;
  WithDeferredRepaint([&] { QAbstractButton::mouseReleaseEvent(event); });
}

void TSpeedButton::focusOutEvent(QFocusEvent* event) {
  // Qt's button lets go of a press when the focus leaves.
  if (pointerHeld_ && isDown() && WorkaroundOn(Workaround::HeldPressKept))
    QWidget::focusOutEvent(event);
  else
    QAbstractButton::focusOutEvent(event);
}

void TSpeedButton::SetCaption(const QString& caption) { setText(caption); }

void TSpeedButton::SetFlat(bool flat) {
  flat_ = flat;
  update();
}

void TSpeedButton::SetGlyph(const QImage& glyph) {
  if (glyph.isNull()) {
    glyph_ = QPixmap();
  } else {
    QImage image = glyph.convertToFormat(QImage::Format_ARGB32);
    ClearKeyColour(image, KeyColour(image));
    glyph_ = QPixmap::fromImage(image);
  }
  update();
}

void TSpeedButton::SetFontSize(int points) {
  fontSize_ = points;
  setFont(WithPointSize(font(), points));
  update();
}

void TSpeedButton::SetButtonFont(const QFont& font) {
  setFont(font);
  fontSize_ = font.pointSize();
  update();
}

void TSpeedButton::enterEvent(QEnterEvent* event) {
  hover_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void TSpeedButton::leaveEvent(QEvent* event) {
  hover_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

QString TSpeedButton::ShownCaption() const {
  // A caption wider than the button ends in an ellipsis instead of being cut off at its edges.
  if (shownWidth_ != width() || shownFrom_ != text() || shownFont_ != font() ||
      shownStart_ != distinctStart_) {
    const QFontMetrics metrics = fontMetrics();
    const QString whole = DrawableText(text());
    shownCaption_ = metrics.elidedText(whole, Qt::ElideRight, width());
    // Only where the plain cut keeps nothing past the shared part does that part give way.
    const qsizetype kept = shownCaption_.size() - 1;
    if (shownCaption_ != whole && distinctStart_ > 0 && distinctStart_ < text().size() &&
        kept <= distinctStart_) {
      const QString ellipsis(QChar(0x2026));
      qsizetype from = distinctStart_;
      while (from < text().size() - 1 && text()[from].isSpace()) ++from;
      const QString rest = metrics.elidedText(DrawableText(text().mid(from)), Qt::ElideRight,
                                              width() - metrics.horizontalAdvance(ellipsis));
      // Too narrow for anything of the rest: the plain ellipsis at the end says no less.
      if (!rest.isEmpty() && rest != ellipsis) shownCaption_ = ellipsis + rest;
    }
    shownFrom_ = text();
    shownFont_ = font();
    shownWidth_ = width();
    shownStart_ = distinctStart_;
  }
  return shownCaption_;
}

void TSpeedButton::SetDistinctStart(qsizetype start) {
  if (start == distinctStart_) return;
  distinctStart_ = start;
  update();
}

void TSpeedButton::hideEvent(QHideEvent* event) {
  // A hidden button is under no pointer; the next showing starts flat, until the pointer comes.
  hover_ = false;
  pointerHeld_ = false;
  QAbstractButton::hideEvent(event);
}

void TSpeedButton::keyPressEvent(QKeyEvent* event) {
  if (!ClickedByEnter(*this, *event)) QAbstractButton::keyPressEvent(event);
}

void TSpeedButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  const bool down = isDown() || isChecked();
  if (!flat_) {
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.drawPrimitive(QStyle::PE_PanelButtonBevel, option);
  } else if (down || hover_) {
    // A flat button only outlines itself, raised under the pointer and sunken when pressed: what
    // lies beneath it (a coloured panel) keeps showing through in every state.
    ShadeFrame(painter, rect(), palette(), down);
  }
  painter.setClipRect(rect());
  const int shift = down ? 1 : 0;
  if (!glyph_.isNull()) {
    const QPoint at((width() - glyph_.width()) / 2 + shift,
                    (height() - glyph_.height()) / 2 + shift);
    painter.drawPixmap(at, glyph_);
  }
  if (!text().isEmpty()) {
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect().translated(shift, shift), Qt::AlignCenter | Qt::TextSingleLine,
                     ShownCaption());
  }
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(2, 2, -2, -2);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}
