// Whether the X11 clipboard's owner answers.
#include <poll.h>
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform.h"
#include "x11/x11.h"

namespace platform {

using x11::Atom;
using x11::Owned;

// Asks the selection's owner for its TARGETS over a short-lived second connection and waits about
// 200 ms for the notification. False means an owner exists but stayed silent; with no X11
// connection, no owner or a failed atom lookup the result is true.
bool ClipboardAnswers(bool primary) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return true;
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
      xcb_connect(nullptr, nullptr), &xcb_disconnect);
  xcb_connection_t* c = connection.get();
  if (xcb_connection_has_error(c)) return true;  // Qt's own request then says
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_atom_t selection = primary ? xcb_atom_t(XCB_ATOM_PRIMARY) : Atom(c, "CLIPBOARD");
  const xcb_atom_t targets = Atom(c, "TARGETS");
  const xcb_atom_t property = Atom(c, "VOTETOOLS_CLIPBOARD_CHECK");
  if (!screen || !selection || !targets || !property) return true;
  const Owned<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
  if (!owner || owner->owner == XCB_WINDOW_NONE) return true;
  // The requestor the answer is addressed to; it is never mapped, and the server destroys it when
  // the connection closes on return.
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_convert_selection(c, window, selection, targets, property, XCB_CURRENT_TIME);
  xcb_flush(c);
  const QDeadlineTimer deadline(200);
  pollfd descriptor{xcb_get_file_descriptor(c), POLLIN, 0};
  while (!deadline.hasExpired()) {
    // Empty xcb's own queue before sleeping: poll sees only the socket, not events already read
    // from it.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      // An owner replies through SendEvent, which sets the top bit: 159 & 0x7f = 31. A refusal
      // counts as an answer too.
      const bool answer = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
      std::free(event);
      if (answer) return true;
    }
    if (xcb_connection_has_error(c)) return true;
    poll(&descriptor, 1, int(std::max<qint64>(1, deadline.remainingTime())));
  }
  return false;
}

}  // namespace platform
