// Top-level windows under an X11 window manager: their frames, full screen, their owners.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QVariant>
#include <QWindow>

#include "platform.h"
#include "x11/x11.h"

namespace platform {

QMargins FrameEstimate() {
  // Only an X11 window manager frames a window after it is made, and only then is the frame
  // unknown before mapping; Wayland's frames are drawn by Qt itself. A usual one: its title bar
  // and its bottom and right edges are then not left just off the screen.
  xcb_connection_t* connection = x11::Connection();
  if (!connection || !x11::WindowManagerRuns(connection)) return QMargins();
  return QMargins(4, 28, 4, 4);
}

bool SystemSizesFullScreen() {
  // Under X11 only a window manager does; a Wayland compositor always does, as do Qt's own
  // platforms without a display server.
  xcb_connection_t* connection = x11::Connection();
  return !connection || x11::WindowManagerRuns(connection);
}

namespace {
// Set on a window while one waits for its mapping.
constexpr char kOwnedWhenMapped[] = "toolkitOwnedWhenMapped";

class OwnedWhenMapped : public QObject, public QAbstractNativeEventFilter {
 public:
  OwnedWhenMapped(QWindow* window, xcb_connection_t* connection)
      : QObject(window),
        window_(window),
        id_(xcb_window_t(window->winId())),
        connection_(connection) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~OwnedWhenMapped() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY ||
        reinterpret_cast<const xcb_map_notify_event_t*>(event)->window != id_)
      return false;
    QWindow* focused = QGuiApplication::focusWindow();
    if (focused && focused != window_ && focused->handle()) {
      // Qt gives WM_TRANSIENT_FOR only to dialogs and tools, and takes it away from other windows
      // as it maps them (QXcbWindow::show), so it is set here, once mapped; the activation asked
      // again after it reaches the window manager after the new owner.
      const auto owner = xcb_window_t(focused->winId());
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_TRANSIENT_FOR,
                          XCB_ATOM_WINDOW, 32, 1, &owner);
      xcb_flush(connection_);
      window_->requestActivate();
    }
    window_->setProperty(kOwnedWhenMapped, QVariant());
    deleteLater();
    return false;
  }

 private:
  QWindow* window_;
  xcb_window_t id_;
  xcb_connection_t* connection_;
};
}  // namespace

void ActivateOverOwnWindow(QWindow* window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection() || !window->handle() || window->isExposed() ||
      window->property(kOwnedWhenMapped).toBool())
    return;
  window->setProperty(kOwnedWhenMapped, true);
  new OwnedWhenMapped(window, x11->connection());
}

}  // namespace platform
