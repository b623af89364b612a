// Listens on the root window for startup notification messages (_NET_STARTUP_INFO, sent in
// chunks of 20 bytes), prints "ready" once it listens, then each whole message on a line of its
// own, and ends with status 0 after the first "remove:" message, 1 after SECONDS without one, 2
// when the display cannot be reached.
#include <poll.h>
#include <xcb/xcb.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, std::strlen(name), name),
                            nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}
int Listen(xcb_connection_t* connection, int seconds) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_void_cookie_t cookie =
      xcb_change_window_attributes_checked(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
  if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
    std::free(error);
    return 2;
  }
  std::puts("ready");
  std::fflush(stdout);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::string message;
  while (std::chrono::steady_clock::now() < end) {
    xcb_generic_event_t* event = xcb_poll_for_event(connection);
    if (!event) {
      if (xcb_connection_has_error(connection)) return 2;
      pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
      poll(&fd, 1, 100);
      continue;
    }
    if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
      const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
      if (client->format == 8 && (client->type == begin || client->type == more)) {
        if (client->type == begin) message.clear();
        const char* bytes = reinterpret_cast<const char*>(client->data.data8);
        const size_t length = strnlen(bytes, 20);
        message.append(bytes, length);
        if (length < 20) {  // the message's end
          std::puts(message.c_str());
          std::fflush(stdout);
          if (message.rfind("remove:", 0) == 0) {
            std::free(event);
            return 0;
          }
          message.clear();
        }
      }
    }
    std::free(event);
  }
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const int status = xcb_connection_has_error(connection)
                         ? 2
                         : Listen(connection, argc > 1 ? std::atoi(argv[1]) : 10);
  xcb_disconnect(connection);
  return status;
}
