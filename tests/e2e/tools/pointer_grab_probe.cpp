// Tries to grab the pointer as any other X client would and lets it go at once. Prints "free"
// when the grab succeeds, "grabbed" when another client holds the pointer. Exit status 2 when
// the display cannot be reached.
#include <xcb/xcb.h>
#include <cstdio>
#include <cstdlib>

int main() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return 2;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  xcb_grab_pointer_reply_t* reply =
      xcb_grab_pointer_reply(connection,
                             xcb_grab_pointer(connection, 0, screen->root,
                                              XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                                              XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                              XCB_CURRENT_TIME),
                             nullptr);
  if (!reply) return 2;
  const int status = reply->status;
  std::free(reply);
  xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
  xcb_flush(connection);
  xcb_disconnect(connection);
  std::puts(status == XCB_GRAB_STATUS_SUCCESS ? "free" : "grabbed");
  return 0;
}
