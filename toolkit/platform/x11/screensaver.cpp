// The X server's screen saver suspended for this client.
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include "x11/x11.h"

namespace platform::x11 {

bool SuspendScreenSaver(bool suspend) {
  xcb_connection_t* connection = Connection();
  if (!connection) return false;
  const xcb_query_extension_reply_t* saver =
      xcb_get_extension_data(connection, &xcb_screensaver_id);
  if (!saver || !saver->present) return false;
  xcb_screensaver_suspend(connection, suspend ? 1 : 0);
  xcb_flush(connection);
  return true;
}

}  // namespace platform::x11
