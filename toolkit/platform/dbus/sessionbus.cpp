// The session bus's address kept to one that libdbus connects to without starting anything.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform.h"

namespace platform {

namespace {
// The Unix socket that one entry of a session bus address names, where the entry is one that
// libdbus connects to without starting anything: "unix:" with path=, abstract= or runtime=yes
// (the runtime folder's "bus"). Every other kind is none: autolaunch: runs dbus-launch,
// unixexec: runs the program it names, tcp: and nonce-tcp: go over the network, and the rest
// (launchd:, systemd:, unix:dir= and unix:tmpdir=) are not for a client here.
std::optional<sockaddr_un> BusSocket(const QByteArray& entry) {
  if (!entry.startsWith("unix:")) return std::nullopt;
  QByteArray path, abstract;
  bool runtime = false;
  for (const QByteArray& pair : entry.mid(5).split(',')) {
    const qsizetype equals = pair.indexOf('=');
    if (equals < 0) return std::nullopt;  // libdbus refuses such an entry
    const QByteArray key = pair.left(equals), value = pair.mid(equals + 1);
    if (key == "path")
      path = QByteArray::fromPercentEncoding(value);
    else if (key == "abstract")
      abstract = QByteArray::fromPercentEncoding(value);
    else if (key == "runtime" && value == "yes")
      runtime = true;
    else if (key != "guid")
      return std::nullopt;
  }
  if (runtime) {
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    if (!folder.startsWith('/')) return std::nullopt;
    path = folder + "/bus";
  }
  if (int(!path.isEmpty()) + int(!abstract.isEmpty()) != 1) return std::nullopt;
  sockaddr_un place{};
  place.sun_family = AF_UNIX;
  const QByteArray& name = path.isEmpty() ? abstract : path;
  const size_t start = path.isEmpty() ? 1 : 0;  // an abstract name starts with a zero
  if (name.contains('\0') || start + size_t(name.size()) >= sizeof place.sun_path)
    return std::nullopt;
  std::memcpy(place.sun_path + start, name.constData(), size_t(name.size()));
  return place;
}

socklen_t SocketLength(const sockaddr_un& place) {
  const bool abstract = place.sun_path[0] == '\0';
  const size_t name = std::strlen(place.sun_path + (abstract ? 1 : 0));
  return socklen_t(offsetof(sockaddr_un, sun_path) + name + 1);  // the zero before or after
}

// The bus's Hello, the first call of every connection: its reply is the first message a bus
// sends. A method call in little-endian order, serial 1, no body; its header fields the path,
// interface, member and destination, each at a multiple of 8.
QByteArray HelloCall() {
  QByteArray fields;
  const auto field = [&fields](char code, char type, const char* text) {
    while (fields.size() % 8) fields.append('\0');
    const quint32 length = quint32(std::strlen(text));
    fields.append(code).append('\1').append(type).append('\0');
    fields.append(reinterpret_cast<const char*>(&length), 4);  // little-endian on Linux's CPUs
    fields.append(text).append('\0');
  };
  field(1, 'o', "/org/freedesktop/DBus");
  field(2, 's', "org.freedesktop.DBus");
  field(3, 's', "Hello");
  field(6, 's', "org.freedesktop.DBus");
  const quint32 body = 0, serial = 1, fieldsLength = quint32(fields.size());
  QByteArray call("l\1\0\1", 4);
  call.append(reinterpret_cast<const char*>(&body), 4);
  call.append(reinterpret_cast<const char*>(&serial), 4);
  call.append(reinterpret_cast<const char*>(&fieldsLength), 4);
  call.append(fields);
  while (call.size() % 8) call.append('\0');
  return call;
}

// Whether a bus at `place` answers, within `deadline`, as far as Qt's bus library waits on it
// while the windows first show: the authentication, and then the Hello call. A listener that
// accepts and never answers either would keep the library, and the window, waiting for 25 s a
// call. A bus that turns the authentication down (REJECTED) is taken as it is: libdbus tries its
// other ways there.
bool BusAnswers(const sockaddr_un& place, const QDeadlineTimer& deadline) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  bool answered = false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&place), SocketLength(place)) == 0 ||
      errno == EINPROGRESS || errno == EAGAIN) {
    QByteArray out = QByteArray(1, '\0') + "AUTH EXTERNAL " +
                     QByteArray::number(qulonglong(getuid())).toHex() + "\r\n";
    QByteArray in;
    bool authenticated = false;
    while (!answered && !deadline.hasExpired()) {
      pollfd wait{fd, short(out.isEmpty() ? POLLIN : POLLOUT), 0};
      if (poll(&wait, 1, int(std::max<qint64>(1, deadline.remainingTime()))) <= 0) break;
      if (wait.revents & (POLLERR | POLLHUP | POLLNVAL)) break;
      if (!out.isEmpty()) {
        const ssize_t n = send(fd, out.constData(), size_t(out.size()), MSG_NOSIGNAL);
        if (n <= 0) break;
        out.remove(0, n);
        continue;
      }
      char reply[256];
      const ssize_t n = recv(fd, reply, sizeof reply, 0);
      if (n <= 0) break;
      if (authenticated) {
        answered = true;  // the Hello's reply, or an error: a bus that answers
        break;
      }
      in.append(reply, n);
      if (!in.contains("\r\n")) continue;
      if (in.startsWith("REJECTED")) {
        answered = true;
      } else if (in.startsWith("OK ")) {
        authenticated = true;
        out = "BEGIN\r\n" + HelloCall();
      } else {
        break;  // not a bus
      }
    }
  }
  close(fd);
  return answered;
}

// The session bus's address that libdbus is to be given: the first entry of
// DBUS_SESSION_BUS_ADDRESS (else the runtime folder's "bus", which libdbus trusts only when it is
// a socket, not a link, and the user's own) that names a Unix socket whose bus answers, alone;
// empty where there is none.
QByteArray UsableBusAddress() {
  const QDeadlineTimer deadline(2000);
  QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  if (address.isEmpty()) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat socket {};
    if (runtime.isEmpty() || lstat((runtime + "/bus").constData(), &socket) != 0 ||
        !S_ISSOCK(socket.st_mode) || socket.st_uid != getuid())
      return {};
    address = "unix:path=" + runtime + "/bus";
  }
  for (const QByteArray& entry : address.split(';')) {
    const std::optional<sockaddr_un> place = BusSocket(entry);
    if (place && BusAnswers(*place, deadline)) return entry;
  }
  return {};
}

}  // namespace

void KeepBusFromLaunching() {
  // Only the entry found is left to libdbus, which would otherwise go on to the next entries;
  // where none is found, an address of no known kind, which libdbus refuses at once.
  const QByteArray usable = UsableBusAddress();
  qputenv("DBUS_SESSION_BUS_ADDRESS", usable.isEmpty() ? QByteArray("disabled:") : usable);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt 6.8.2's platform services (QGenericUnixServices::QGenericUnixServices) ask the desktop
  // portal on the session bus for its version and free the call's watcher only when the answer
  // comes; without a bus none ever comes, and the watcher, its private part and its connection
  // stay for the process. With no bus there is no portal to ask. Qt 6.4.2 asks nothing there.
  if (usable.isEmpty()) qputenv("QT_NO_XDG_DESKTOP_PORTAL", "1");
#endif
}

}  // namespace platform
