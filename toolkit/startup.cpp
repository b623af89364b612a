#include "startup.h"

#include <xcb/xcb.h>

#include <sys/stat.h>
#include <QByteArray>
#include <cstdio>

namespace {
// libdbus reaches the session bus through DBUS_SESSION_BUS_ADDRESS, else through the socket
// "bus" in XDG_RUNTIME_DIR; with neither it autolaunches a bus daemon.
bool SessionBusReachable() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  struct stat socket {};
  return !runtime.isEmpty() && stat((runtime + "/bus").constData(), &socket) == 0 &&
         S_ISSOCK(socket.st_mode);
}

// Qt's X11 platform is taken unless another is asked for, or a Wayland session may offer its own.
bool UsesX11() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty()) return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  return platform == "xcb" || platform.startsWith("xcb:");
}
}  // namespace

bool PrepareStart(const char* program) {
  // An address of no known kind: libdbus refuses it at once, where it would launch a daemon.
  if (!SessionBusReachable()) qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  if (!UsesX11()) return true;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);  // the display DISPLAY names
  const bool opened = connection && xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (opened) return true;
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty())
    std::fprintf(stderr, "%s: не удалось открыть дисплей: переменная DISPLAY не задана\n", program);
  else
    std::fprintf(stderr, "%s: не удалось открыть дисплей \"%s\"\n", program, display.constData());
  return false;
}
