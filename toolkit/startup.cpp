#include "startup.h"

#include <fontconfig/fontconfig.h>
#include <langinfo.h>
#include <strings.h>
#include <xcb/xcb.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <QByteArray>
#include <clocale>
#include <cstdio>
#include <system_error>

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
// Qt's application object takes these out of the environment while the loader reads it. Taking
// out an entry moves the later ones down, so a reader going through them at that moment could
// miss one (fontconfig's HOME, say); the last entry taken out moves only the end mark.
void MoveToEndOfEnvironment(const char* name) {
  if (!qEnvironmentVariableIsSet(name)) return;
  const QByteArray value = qgetenv(name);
  qunsetenv(name);
  qputenv(name, value);
}
}  // namespace

bool ThreadsAffordable() {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY;
}

FontconfigLoader::FontconfigLoader() {
  if (!ThreadsAffordable()) return;
  // The locale that the application object sets, set first: fontconfig reads numbers in it, and
  // it must not change under the loader. Qt would switch a locale that is not UTF-8 to one that
  // is; there fontconfig is left to the font database.
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (strcasecmp(codeset, "UTF-8") != 0 && strcasecmp(codeset, "utf8") != 0) return;
  MoveToEndOfEnvironment("DESKTOP_STARTUP_ID");
  MoveToEndOfEnvironment("XDG_ACTIVATION_TOKEN");
  try {
    thread_ = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread to be had: the font database loads fontconfig itself, as without the loader.
  }
}

void FontconfigLoader::Wait() {
  if (thread_.joinable()) thread_.join();
}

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
