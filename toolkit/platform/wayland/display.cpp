// Whether the Wayland display the session names opens.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <cstring>

#include "wayland/wayland.h"

namespace platform::wayland {

// The Wayland display as libwayland finds it: a socket path, or a name in the runtime folder.
QByteArray DisplayName() {
  const QByteArray name = qgetenv("WAYLAND_DISPLAY");
  return name.isEmpty() ? QByteArray("wayland-0") : name;
}

bool DisplayOpens() {
  const QByteArray name = DisplayName();
  QByteArray path = name;
  if (!name.startsWith('/')) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.startsWith('/')) return false;  // libwayland refuses a relative one too
    path = runtime + '/' + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (size_t(path.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  const bool connected =
      ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(socket);
  return connected;
}

}  // namespace platform::wayland
