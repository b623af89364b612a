// What the platform's X11 files share.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

#include "x11/x11.h"

namespace platform::x11 {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const Owned<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, false, uint16_t(strlen(name)), name),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

int Depth() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  int depth = 0;
  if (connection && xcb_connection_has_error(connection) == 0)
    if (const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data)
      depth = screen->root_depth;
  xcb_disconnect(connection);
  return depth;
}

namespace {
// The window that `window`'s _NET_SUPPORTING_WM_CHECK names, or none.
xcb_window_t CheckWindow(xcb_connection_t* connection, xcb_atom_t check, xcb_window_t window) {
  const Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, false, window, check, XCB_ATOM_WINDOW, 0,
                                              1),
                             nullptr),
      &std::free);
  if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
      xcb_get_property_value_length(reply.get()) < 4)
    return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}
}  // namespace

// A window manager that frames windows announces itself on the root window with a check window
// that names itself the same way; a property left by one that has gone names a window that no
// longer does.
bool WindowManagerRuns(xcb_connection_t* connection) {
  static const char name[] = "_NET_SUPPORTING_WM_CHECK";
  const Owned<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, sizeof name - 1, name),
                            nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen) return false;
  const xcb_window_t check = CheckWindow(connection, atom->atom, screen->root);
  return check != XCB_WINDOW_NONE && CheckWindow(connection, atom->atom, check) == check;
}

}  // namespace platform::x11
