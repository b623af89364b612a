// The launcher's startup id handed on to the first window shown, as Qt's X11 connection does.
#include <xcb/xcb.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <utility>

#include "x11/x11.h"

namespace platform::x11 {

namespace {
// What Qt's X11 connection does with the startup id it reads at its start, done for the one it
// did not find there, through public API only: the first top-level window shown carries the id
// (_NET_STARTUP_ID, which the window manager reads as it maps the window), and the launcher's
// busy feedback ends with one "remove:" message on the root window, sent in client messages of
// 20 bytes (freedesktop.org's startup notification protocol).
class StartupIdHandOff : public QObject {
 public:
  StartupIdHandOff(xcb_connection_t* connection, QByteArray id)
      : QObject(qApp), connection_(connection), id_(std::move(id)) {
    qApp->installEventFilter(this);
  }

  // A window's show event comes before Qt maps it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWindowType() &&
        static_cast<QWindow*>(watched)->isTopLevel()) {
      Send(xcb_window_t(static_cast<QWindow*>(watched)->winId()));
      qApp->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  void Send(xcb_window_t window) {
    const xcb_atom_t utf8 = Atom(connection_, "UTF8_STRING");
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                        Atom(connection_, "_NET_STARTUP_ID"), utf8, 8, uint32_t(id_.size()),
                        id_.constData());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const QByteArray message = "remove: ID=" + id_;
    xcb_client_message_event_t chunk{};
    chunk.response_type = XCB_CLIENT_MESSAGE;
    chunk.format = 8;
    chunk.window = screen->root;
    chunk.type = Atom(connection_, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(connection_, "_NET_STARTUP_INFO");
    // The message's closing NUL is sent too: a chunk of fewer than 20 bytes ends it.
    const qsizetype length = message.size() + 1;
    for (qsizetype sent = 0; sent < length; sent += 20) {
      std::memset(chunk.data.data8, 0, sizeof chunk.data.data8);
      std::memcpy(chunk.data.data8, message.constData() + sent,
                  size_t(std::min<qsizetype>(20, length - sent)));
      xcb_send_event(connection_, false, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                     reinterpret_cast<const char*>(&chunk));
      chunk.type = more;
    }
    xcb_flush(connection_);
  }

  xcb_connection_t* connection_;
  QByteArray id_;
};
}  // namespace

void HandOnStartupId(xcb_connection_t* connection, QByteArray id) {
  new StartupIdHandOff(connection, std::move(id));
}

}  // namespace platform::x11
