#include "screenkeeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cmath>

#include "fitarea.h"
#include "platform.h"
#include "workarounds.h"

namespace {
// Where `window`, framed by `frame`, with its frame's corner at `corner` and a client area of
// `size`, stands inside its screen's available area: its client rectangle.
QRect FittedClient(const QWidget* window, const QMargins& frame, QPoint corner, QSize size) {
  const QRect client(corner + QPoint(frame.left(), frame.top()), size);
  QScreen* target = QGuiApplication::screenAt(window->geometry().center());
  if (!target) target = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!target) return client;
  const bool sizeable = window->minimumSize() != window->maximumSize();
  // At a fractional scale Qt rounds a window's corner and its size to device pixels each on its
  // own, so that a window filling the area could end a pixel past the screen's edge (1025 of 1024
  // at 1.5): the area is taken a pixel smaller on the right and at the bottom there.
  QRect area = target->availableGeometry();
  if (const qreal ratio = target->devicePixelRatio(); ratio != std::floor(ratio))
    area.adjust(0, 0, -1, -1);
  return FitIntoArea(client, frame, area, sizeable, window->minimumSize());
}

// Fits a window as it is shown, with the frame it had before or a usual one; then, once the
// window manager has framed and mapped it, once more with the real frame. Only once per showing:
// what the user does with the window later stays.
class ScreenKeeper : public QObject {
 public:
  explicit ScreenKeeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Some name the frame only after mapping (fluxbox 1.3.5 at times, on Qt 6.4.2 and 6.8.2
    // alike); it shows by the window's next move, resize or exposure.
    const QEvent::Type type = event->type();
    if (frameNamedLater_ &&
        (object == window_ ? type == QEvent::Move || type == QEvent::Resize
                           : type == QEvent::Expose && window_->windowHandle() == object) &&
        !window_->windowHandle()->frameMargins().isNull()) {
      frameNamedLater_ = false;
      Refit(window_->windowHandle()->frameMargins());
    }
    if (object != window_) {
      // The frame is known once the window is first exposed: a window manager frames and places
      // a window before it maps it. Geometry reported before that may be the frame's passing one.
      if (type == QEvent::Expose && awaitingFrame_ && window_->windowHandle() == object &&
          window_->windowHandle()->isExposed())
        RefitFramed();
      return false;
    }
    switch (type) {
      case QEvent::Show:
        if (event->spontaneous() || IsPlacedBySystem(window_)) break;
        FitAsShown();
        break;
      case QEvent::Hide: awaitingFrame_ = frameNamedLater_ = false; break;
      default: break;
    }
    return false;
  }

 private:
  static bool IsPlacedBySystem(const QWidget* window) {
    return window->windowState() &
           (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized);
  }

  void FitAsShown() {
    // Before the window manager has framed the window its frame is not known: reckon with a usual
    // one, so that its title bar and its bottom and right edges are not left just off the screen.
    QWindow* handle = window_->windowHandle();
    QMargins frame = handle ? handle->frameMargins() : QMargins();
    const bool frameless = window_->windowFlags() & Qt::FramelessWindowHint;
    if (frame.isNull() && !frameless && WorkaroundOn(Workaround::FrameEstimate))
      frame = platform::FrameEstimate();
    // The frame's corner is the window's position, as its definition gives it.
    requestedCorner_ = window_->frameGeometry().topLeft();
    requestedSize_ = window_->size();
    const QRect client =
        QRect(requestedCorner_ + QPoint(frame.left(), frame.top()), requestedSize_);
    const QRect fitted = FittedClient(window_, frame, requestedCorner_, requestedSize_);
    movedIn_ = fitted != client;
    // The client area's place, not the frame's: a window not yet framed would otherwise have its
    // client area put where its frame's corner belongs, and its title bar above the screen.
    if (movedIn_) window_->setGeometry(fitted);
    awaitingFrame_ = !frameless;
    if (handle) handle->installEventFilter(this);
  }

  void RefitFramed() {
    awaitingFrame_ = false;
    // No frame: no window manager, or one that frames nothing, or one that has not named the
    // frame yet: then the usual one until it does.
    QMargins frame = window_->windowHandle()->frameMargins();
    if (frame.isNull() && WorkaroundOn(Workaround::FrameEstimate)) {
      frame = platform::FrameEstimate();
      frameNamedLater_ = !frame.isNull();
    }
    Refit(frame);
  }

  void Refit(const QMargins& frame) {
    if (!window_->isVisible() || IsPlacedBySystem(window_)) return;
    // A window moved in at first is fitted again from its definition, now with the real frame, so
    // that it takes the room the reckoned frame left; one that fitted is touched only if its real
    // frame does not.
    const QRect fitted = movedIn_ ? FittedClient(window_, frame, requestedCorner_, requestedSize_)
                                  : FittedClient(window_, frame, window_->frameGeometry().topLeft(),
                                                 window_->size());
    if (fitted != window_->geometry()) window_->setGeometry(fitted);
  }

  QWidget* window_;
  bool awaitingFrame_ = false;
  bool frameNamedLater_ = false;  // mapped with no frame named, where one is coming
  bool movedIn_ = false;
  QPoint requestedCorner_;
  QSize requestedSize_;
};
}  // namespace

void KeepInsideScreen(QWidget* window) {
  static const char* const kept = "toolkitKeptInsideScreen";
  if (!window || window->property(kept).toBool()) return;
  window->setProperty(kept, true);
  new ScreenKeeper(window);
}
