// Keys under X11: the server's repeat delay, and keys held back until a window takes them.
#include <xcb/xcb.h>
// The XKB header names a field "explicit", a word of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <deque>

#include "platform.h"
#include "x11/x11.h"

namespace platform {

using x11::Owned;

namespace {
// The X server's repeat delay, read at the start and again at each change of it (xset r rate, a
// desktop's keyboard settings), which the server tells as an XKB controls notification: no round
// trip for a key.
class RepeatDelay : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit RepeatDelay(xcb_connection_t* connection) : connection_(connection) {
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!xkb || !xkb->present) return;
    firstEvent_ = xkb->first_event;
    xcb_xkb_select_events_details_t details{};
    details.affectCtrls = XCB_XKB_BOOL_CTRL_REPEAT_KEYS;
    details.ctrlDetails = XCB_XKB_BOOL_CTRL_REPEAT_KEYS;
    xcb_xkb_select_events_aux(connection, XCB_XKB_ID_USE_CORE_KBD,
                              XCB_XKB_EVENT_TYPE_CONTROLS_NOTIFY, 0, 0, 0, 0, &details);
    Read();
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  int delayMs = 100;

 protected:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_xkb_controls_notify_event_t*>(message);
    if (firstEvent_ && (event->response_type & 0x7f) == firstEvent_ &&
        event->xkbType == XCB_XKB_CONTROLS_NOTIFY &&
        (event->changedControls & XCB_XKB_BOOL_CTRL_REPEAT_KEYS))
      Read();
    return false;
  }

 private:
  void Read() {
    const Owned<xcb_xkb_get_controls_reply_t> reply(
        xcb_xkb_get_controls_reply(connection_,
                                   xcb_xkb_get_controls(connection_, XCB_XKB_ID_USE_CORE_KBD),
                                   nullptr),
        &std::free);
    if (reply) delayMs = std::max(1, int(reply->repeatDelay));
  }
  xcb_connection_t* connection_;
  uint8_t firstEvent_ = 0;
};
}  // namespace

namespace {
class KeyHold : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit KeyHold(xcb_connection_t* connection) : connection_(connection) {
    giveUp_.setSingleShot(true);
    giveUp_.setInterval(1000);
    connect(&giveUp_, &QTimer::timeout, this, [this] {
      awaited_ = nullptr;
      HandOn();
    });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeyHold::HandOn);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  void OneByOne(QWindow* window) { oneByOne_.insert(xcb_window_t(window->winId())); }

  void Await(QWindow* window) {
    awaited_ = window;
    giveUp_.start();
    HandOn();
  }

 protected:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    if ((event->response_type & 0x80) && sent_ > 0) {  // one sent again, Qt handles it now
      --sent_;
      Passing(reinterpret_cast<const xcb_key_press_event_t*>(event)->event);
      return false;
    }
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    const bool quiet = held_.empty() && sent_ == 0;
    if (quiet && !awaited_ && !(inFlight_ && oneByOne_.contains(key->event))) {
      Passing(key->event);
      return false;
    }
    if (quiet && awaited_ && QGuiApplication::focusWindow() == awaited_ &&
        key->event == xcb_window_t(awaited_->winId()))
      return false;
    held_.push_back(*key);
    return true;
  }

 private:
  // A window that can take keys: shown and not blocked by a modal dialog.
  static bool Takes(QWindow* window) {
    if (!window || !window->isVisible()) return false;
    QWindow* modal = QGuiApplication::modalWindow();
    return !modal || modal == window;
  }

  // A key goes on to Qt. For a window whose keys may open a dialog, the keys after it wait until
  // Qt has handled it: those already read from the server would otherwise be in Qt's queue for
  // the window, and dropped once the dialog blocks it, before the dialog could ask for them.
  void Passing(xcb_window_t window) {
    if (!oneByOne_.contains(window)) {
      QTimer::singleShot(0, this, &KeyHold::HandOn);
      return;
    }
    inFlight_ = true;
    QTimer::singleShot(0, this, [this] {
      inFlight_ = false;
      HandOn();
    });
  }

  void HandOn() {
    if (sent_ > 0 || inFlight_ || held_.empty()) return;
    QWindow* focus = QGuiApplication::focusWindow();
    if (awaited_ && focus != awaited_) return;
    if (!Takes(focus)) {
      if (!awaited_ && !giveUp_.isActive()) held_.clear();  // the keyboard is with no window
      return;
    }
    awaited_ = nullptr;
    giveUp_.stop();
    xcb_key_press_event_t key = held_.front();
    held_.pop_front();
    key.event = xcb_window_t(focus->winId());
    key.child = XCB_WINDOW_NONE;
    // With no event mask the server sends it to the window's maker: the program.
    xcb_send_event(connection_, false, key.event, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&key));
    xcb_flush(connection_);
    ++sent_;
  }

  xcb_connection_t* connection_;
  QPointer<QWindow> awaited_;
  std::deque<xcb_key_press_event_t> held_;
  int sent_ = 0;           // sent again, not yet back
  bool inFlight_ = false;  // a key for a window of oneByOne_ not yet handled by Qt
  QSet<xcb_window_t> oneByOne_;
  QTimer giveUp_;
};
}  // namespace

namespace {
KeyHold* Hold() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return nullptr;
  static QPointer<KeyHold> hold;  // one per application object
  if (!hold) {
    hold = new KeyHold(x11->connection());
    hold->setParent(qGuiApp);
  }
  return hold;
}
}  // namespace

void HoldKeysUntilFocused(QWindow* window) {
  if (KeyHold* hold = Hold(); hold && window) hold->Await(window);
}

void TakeKeysOneByOne(QWindow* window) {
  if (KeyHold* hold = Hold(); hold && window) hold->OneByOne(window);
}

int KeyRepeatDelayMs() {
  // Qt's Wayland platform makes a held key's repeats itself and marks only them.
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return 0;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return 100;
  static QPointer<RepeatDelay> watch;  // one per application object
  if (!watch) {
    watch = new RepeatDelay(x11->connection());
    watch->setParent(qGuiApp);
  }
  return watch->delayMs;
}

}  // namespace platform
