// The platform seam on Linux: X11 (or Wayland) through xcb, fontconfig, the session bus through
// libdbus's environment, memory through mmap and the address-space limit, signals.
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <langinfo.h>
#include <malloc.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>
// The XKB header names a field "explicit", a word of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform.h"
#include "workarounds.h"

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
}

namespace {
// The platforms Qt tries, in its order: those QT_QPA_PLATFORM names, else Wayland first where
// the session is one (a Wayland display named, or the session's type), then X11.
std::vector<QByteArray> PlatformsTried() {
  std::vector<QByteArray> names;
  const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
  if (!asked.isEmpty()) {
    for (const QByteArray& entry : asked.split(';'))
      if (!entry.isEmpty()) names.push_back(entry.split(':').front());
    return names;
  }
  if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
    names.push_back("wayland");
  names.push_back("xcb");
  return names;
}

// The Wayland display as libwayland finds it: a socket path, or a name in the runtime folder.
QByteArray WaylandDisplayName() {
  const QByteArray name = qgetenv("WAYLAND_DISPLAY");
  return name.isEmpty() ? QByteArray("wayland-0") : name;
}

bool WaylandOpens() {
  const QByteArray name = WaylandDisplayName();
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

// The colour depth of the X11 display DISPLAY names (its first screen's, where Qt's windows go),
// 0 where it does not open.
int X11Depth() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  int depth = 0;
  if (connection && xcb_connection_has_error(connection) == 0)
    if (const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data)
      depth = screen->root_depth;
  xcb_disconnect(connection);
  return depth;
}

// Qt's X11 windows take the screen's depth, and Qt has a buffer format for 15, 16, 24 and 30 bits
// only: on a screen of fewer (Xvfb -screen 0 1024x768x8) it paints with painters that are not
// active, and a line edit's cursor crashes it.
constexpr int kLeastDepth = 15;

std::string X11Display() {
  const QByteArray display = qgetenv("DISPLAY");
  return display.isEmpty() ? std::string(": переменная DISPLAY не задана")
                           : " \"" + display.toStdString() + "\"";
}

// While Qt's application object starts its platform: Qt's messages are held back, and its abort
// where no platform starts (the display opens, but Qt's module for it is missing) becomes the
// program's one line and exit status 1. Once the object exists the messages held go out as Qt
// would have printed them.
struct StartGuard {
  bool armed = false;
  std::string failure;  // the line for Qt's abort
  QtMessageHandler previous = nullptr;
  std::vector<std::tuple<QtMsgType, std::string, std::string>> held;  // type, category, text
};
StartGuard& Guard() {
  static StartGuard guard;
  return guard;
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  StartGuard& guard = Guard();
  if (!guard.armed) {
    guard.previous(type, context, text);
    return;
  }
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", guard.failure.c_str());
    std::fflush(stderr);
    std::_Exit(1);  // the application object is half made: nothing of it to end
  }
  guard.held.emplace_back(type, context.category ? context.category : "", text.toStdString());
}

void StartedQt() {
  StartGuard& guard = Guard();
  if (!guard.armed) return;
  guard.armed = false;
  qInstallMessageHandler(guard.previous);
  for (const auto& [type, category, text] : guard.held) {
    const QMessageLogContext context(nullptr, 0, nullptr, category.c_str());
    guard.previous(type, context, QString::fromStdString(text));
  }
  guard.held.clear();
}
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(StartedQt)

std::string DisplayProblem(const char* program) {
  const std::string name(program);
  std::string problem, opened;
  for (const QByteArray& platform : PlatformsTried()) {
    std::string line;
    if (platform.startsWith("wayland")) {
      const std::string display = " Wayland \"" + WaylandDisplayName().toStdString() + "\"";
      if (WaylandOpens()) {
        opened = name + ": не удалось открыть дисплей" + display +
                 ": нет модуля Qt для Wayland (пакет qt6-wayland)";
        break;
      }
      line = name + ": не удалось открыть дисплей" + display;
    } else if (platform == "xcb") {
      if (const int depth = X11Depth(); depth > 0 && depth < kLeastDepth) {
        line = name + ": не удалось открыть дисплей" + X11Display() + ": глубина цвета " +
               std::to_string(depth) + " бит, нужно не меньше " + std::to_string(kLeastDepth);
        return problem.empty() ? line : problem;  // Qt would take this display: it cannot
      } else if (depth > 0) {
        opened = name + ": не удалось открыть дисплей" + X11Display() +
                 ": нет модуля Qt для X11 (пакет libqt6gui6)";
        break;
      }
      line = name + ": не удалось открыть дисплей" + X11Display();
    } else {
      return {};  // a platform of Qt's own without a display server: Qt's to judge
    }
    if (problem.empty()) problem = line;  // the first one tried: the session's own display
  }
  if (opened.empty()) return problem;
  StartGuard& guard = Guard();
  guard.failure = opened;
  if (!guard.armed) {
    guard.armed = true;
    guard.previous = qInstallMessageHandler(HoldWhileStarting);
  }
  return {};
}

// Qt's application object takes the launcher's startup id out of the environment as it connects
// to X11 (and GTK, under its platform theme, does the same), while the loader's fontconfig reads
// the environment: a data race. So the launcher's variables are taken out before the thread
// starts, and handed on once the application object exists: on X11 the startup id goes where Qt's
// connection would have taken it, onto the first window shown (StartupIdHandOff), otherwise back
// into the environment, where Qt's Wayland platform reads the activation token when it first
// activates a window.
struct FontPreload::State {
  std::thread thread;
  std::optional<QByteArray> startupId, activationToken;
  bool finished = false;
};

namespace {
std::optional<QByteArray> TakeOut(const char* name) {
  if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
  QByteArray value = qgetenv(name);
  qunsetenv(name);
  return value;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name),
                            nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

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
    const xcb_atom_t utf8 = InternAtom(connection_, "UTF8_STRING");
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window,
                        InternAtom(connection_, "_NET_STARTUP_ID"), utf8, 8, uint32_t(id_.size()),
                        id_.constData());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const QByteArray message = "remove: ID=" + id_;
    xcb_client_message_event_t chunk{};
    chunk.response_type = XCB_CLIENT_MESSAGE;
    chunk.format = 8;
    chunk.window = screen->root;
    chunk.type = InternAtom(connection_, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = InternAtom(connection_, "_NET_STARTUP_INFO");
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

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}
}  // namespace

FontPreload::FontPreload(bool spareThreadKnown) : state_(std::make_unique<State>()) {
  // Only with a thread to spare beside the ones Qt cannot do without.
  if (!ThreadsAffordable() ||
      (!spareThreadKnown && !ThreadsCanStart(kThreadsQtNeeds + 1, kThreadStack)))
    return;
  // The locale that the application object sets, set first: fontconfig reads numbers in it, and
  // it must not change under the loader. Qt would switch a locale that is not UTF-8 to one that
  // is; there fontconfig is left to the font database.
  std::setlocale(LC_ALL, "");
  if (!LocaleIsUtf8()) return;
  state_->startupId = TakeOut("DESKTOP_STARTUP_ID");
  state_->activationToken = TakeOut("XDG_ACTIVATION_TOKEN");
  try {
    state_->thread = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread to be had: the font database loads fontconfig itself, as without the loader.
  }
}

FontPreload::~FontPreload() { Finish(); }

bool FontPreload::Started() const { return state_->thread.joinable() || state_->finished; }

void FontPreload::Finish() {
  if (state_->thread.joinable()) {
    state_->thread.join();
    state_->finished = true;
  }
  if (state_->activationToken) qputenv("XDG_ACTIVATION_TOKEN", *state_->activationToken);
  if (state_->startupId) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
      new StartupIdHandOff(x11->connection(), *state_->startupId);
    else
      qputenv("DESKTOP_STARTUP_ID", *state_->startupId);
  }
  state_->activationToken.reset();
  state_->startupId.reset();
}

namespace {
// The main thread's stack that the first paint of both programs needs, with room to spare: they
// paint under a hard limit of 128 KB and crash under 88 KB (in FreeType, Qt 6.4.2).
constexpr rlim_t kMainStack = rlim_t(256) << 10;

// What the address space must still hold once the program runs main: Qt's platform plug-in and
// its libraries, the threads Qt starts, the fonts, every window's buffer at its design size.
// With 2 MB less vote had no room for its colour dialog (Qt 6.4.2, 6.8.2 too at 4 MB less);
// with less still both hung (92 to 106 MB in all, 79 MB of it in use at main in the Debug
// build), lost their X11 plug-in (84 to 92 MB) or crashed on a dialog's first showing (110 to
// 113 MB).
constexpr qint64 kStartRoom = qint64(48) << 20;
}  // namespace

std::string StackProblem(const char* program) {
  rlimit stack{};
  if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY ||
      stack.rlim_cur >= kMainStack)
    return {};
  return std::string(program) + ": стек ограничен " + std::to_string(stack.rlim_cur >> 10) +
         " КБ (ulimit -s), программе нужно не меньше " + std::to_string(kMainStack >> 10) + " КБ";
}

std::string MemoryProblem(const char* program) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      MemoryAvailable(kStartRoom))
    return {};
  return std::string(program) + ": недостаточно памяти: адресное пространство ограничено " +
         std::to_string(limit.rlim_cur >> 20) + " МБ (ulimit -v)";
}

bool AddressSpaceLimited() {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY;
}

bool MemoryAvailable(qint64 bytes) {
  if (bytes <= 0) return true;
  void* probe =
      mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return false;
  munmap(probe, size_t(bytes));
  return true;
}

namespace {
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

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
}  // namespace

QMargins FrameEstimate() {
  // Only an X11 window manager frames a window after it is made, and only then is the frame
  // unknown before mapping; Wayland's frames are drawn by Qt itself. A usual one: its title bar
  // and its bottom and right edges are then not left just off the screen.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection() || !WindowManagerRuns(x11->connection())) return QMargins();
  return QMargins(4, 28, 4, 4);
}

int TitleBarWidth(const QString& title) {
  // On Wayland Qt draws the title bar: the title centred at 14 pixels in the program's face,
  // shown only between the window icon on the left and the three buttons on the right (77
  // pixels with their spacing, the wider side, so both sides keep that much), plus the frame's
  // 3-pixel edges.
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return 0;
  QFont font = QGuiApplication::font();
  font.setPixelSize(14);
  const int side = 77, edges = 6, slack = 8;
  return QFontMetrics(font).horizontalAdvance(title) + 2 * side - edges + slack;
}

namespace {
// The X server's repeat delay, read at the start and again at each change of it (xset r rate, a
// desktop's keyboard settings), which the server tells as an XKB controls notification: no round
// trip for a key.
class RepeatDelay : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit RepeatDelay(xcb_connection_t* connection) : connection_(connection) {
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!xkb || !xkb->present) return;
    firstEvent_ = xkb->first_event;
    xcb_xkb_select_events_details_t details{};
    details.affectCtrls = XCB_XKB_BOOL_CTRL_REPEAT_KEYS;
    details.ctrlDetails = XCB_XKB_BOOL_CTRL_REPEAT_KEYS;
    xcb_xkb_select_events_aux(connection, XCB_XKB_ID_USE_CORE_KBD,
                              XCB_XKB_EVENT_TYPE_CONTROLS_NOTIFY, 0, 0, 0, 0, &details);
    Read();
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  int delayMs = 100;

 protected:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_xkb_controls_notify_event_t*>(message);
    if (firstEvent_ && (event->response_type & 0x7f) == firstEvent_ &&
        event->xkbType == XCB_XKB_CONTROLS_NOTIFY &&
        (event->changedControls & XCB_XKB_BOOL_CTRL_REPEAT_KEYS))
      Read();
    return false;
  }

 private:
  void Read() {
    const Owned<xcb_xkb_get_controls_reply_t> reply(
        xcb_xkb_get_controls_reply(connection_,
                                   xcb_xkb_get_controls(connection_, XCB_XKB_ID_USE_CORE_KBD),
                                   nullptr),
        &std::free);
    if (reply) delayMs = std::max(1, int(reply->repeatDelay));
  }
  xcb_connection_t* connection_;
  uint8_t firstEvent_ = 0;
};
}  // namespace

namespace {
// A title as the X11 legacy title takes it: Latin-1 as a STRING where it has nothing else, else as
// COMPOUND_TEXT with Cyrillic in ISO 8859-5's right half; any other character, and control
// characters but tab and newline, become '?'.
std::pair<xcb_atom_t, QByteArray> LegacyTitle(xcb_connection_t* connection, const QString& title) {
  QByteArray text;
  bool latin1Only = true;
  char right = 'A';  // the right half the compound text starts with: Latin-1's
  for (const char32_t c : title.toUcs4()) {
    char byte = '?', half = 0;
    if ((c >= 0x20 && c < 0x7F) || c == u'\t' || c == u'\n')
      byte = char(c);
    else if (c >= 0xA0 && c <= 0xFF)
      byte = char(c), half = 'A';
    else if (c >= 0x401 && c <= 0x45F && c != 0x40D && c != 0x450 && c != 0x45D)
      byte = char(c - 0x360), half = 'L';
    if (half && half != right) {
      text += "\x1b-";
      text += half;
      right = half;
    }
    if (half == 'L') latin1Only = false;
    text += byte;
  }
  if (latin1Only) return {XCB_ATOM_STRING, text};
  const Owned<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, 13, "COMPOUND_TEXT"),
                            nullptr),
      &std::free);
  return {atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE), text};
}

class LegacyTitles : public QObject {
 public:
  explicit LegacyTitles(xcb_connection_t* connection) : connection_(connection) {}

 protected:
  // Qt writes the title as a window's system window is made (its first showing) and at every
  // change of it, each before the widget hears of it.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::Show ||
        event->type() == QEvent::WinIdChange)
      if (auto* widget = qobject_cast<QWidget*>(object);
          widget && widget->isWindow() && widget->testAttribute(Qt::WA_WState_Created))
        Write(*widget);
    return QObject::eventFilter(object, event);
  }

 private:
  void Write(const QWidget& widget) {
    const auto [type, text] =
        LegacyTitle(connection_,
                    widget.windowHandle() ? widget.windowHandle()->title() : widget.windowTitle());
    if (type == XCB_ATOM_NONE) return;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, xcb_window_t(widget.winId()),
                        XCB_ATOM_WM_NAME, type, 8, uint32_t(text.size()), text.constData());
    xcb_flush(connection_);
  }
  xcb_connection_t* connection_;
};
}  // namespace

namespace {
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const Owned<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, false, uint16_t(strlen(name)), name),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
}  // namespace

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
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_convert_selection(c, window, selection, targets, property, XCB_CURRENT_TIME);
  xcb_flush(c);
  const QDeadlineTimer deadline(200);
  pollfd descriptor{xcb_get_file_descriptor(c), POLLIN, 0};
  while (!deadline.hasExpired()) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      const bool answer = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
      std::free(event);
      if (answer) return true;
    }
    if (xcb_connection_has_error(c)) return true;
    poll(&descriptor, 1, int(std::max<qint64>(1, deadline.remainingTime())));
  }
  return false;
}

namespace {
class KeyHold : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit KeyHold(xcb_connection_t* connection) : connection_(connection) {
    giveUp_.setSingleShot(true);
    giveUp_.setInterval(1000);
    connect(&giveUp_, &QTimer::timeout, this, [this] {
      awaited_ = nullptr;
      HandOn();
    });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeyHold::HandOn);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  void OneByOne(QWindow* window) { oneByOne_.insert(xcb_window_t(window->winId())); }

  void Await(QWindow* window) {
    awaited_ = window;
    giveUp_.start();
    HandOn();
  }

 protected:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    if ((event->response_type & 0x80) && sent_ > 0) {  // one sent again, Qt handles it now
      --sent_;
      Passing(reinterpret_cast<const xcb_key_press_event_t*>(event)->event);
      return false;
    }
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    const bool quiet = held_.empty() && sent_ == 0;
    if (quiet && !awaited_ && !(inFlight_ && oneByOne_.contains(key->event))) {
      Passing(key->event);
      return false;
    }
    if (quiet && awaited_ && QGuiApplication::focusWindow() == awaited_ &&
        key->event == xcb_window_t(awaited_->winId()))
      return false;
    held_.push_back(*key);
    return true;
  }

 private:
  // A window that can take keys: shown and not blocked by a modal dialog.
  static bool Takes(QWindow* window) {
    if (!window || !window->isVisible()) return false;
    QWindow* modal = QGuiApplication::modalWindow();
    return !modal || modal == window;
  }

  // A key goes on to Qt. For a window whose keys may open a dialog, the keys after it wait until
  // Qt has handled it: those already read from the server would otherwise be in Qt's queue for
  // the window, and dropped once the dialog blocks it, before the dialog could ask for them.
  void Passing(xcb_window_t window) {
    if (!oneByOne_.contains(window)) {
      QTimer::singleShot(0, this, &KeyHold::HandOn);
      return;
    }
    inFlight_ = true;
    QTimer::singleShot(0, this, [this] {
      inFlight_ = false;
      HandOn();
    });
  }

  void HandOn() {
    if (sent_ > 0 || inFlight_ || held_.empty()) return;
    QWindow* focus = QGuiApplication::focusWindow();
    if (awaited_ && focus != awaited_) return;
    if (!Takes(focus)) {
      if (!awaited_ && !giveUp_.isActive()) held_.clear();  // the keyboard is with no window
      return;
    }
    awaited_ = nullptr;
    giveUp_.stop();
    xcb_key_press_event_t key = held_.front();
    held_.pop_front();
    key.event = xcb_window_t(focus->winId());
    key.child = XCB_WINDOW_NONE;
    // With no event mask the server sends it to the window's maker: the program.
    xcb_send_event(connection_, false, key.event, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&key));
    xcb_flush(connection_);
    ++sent_;
  }

  xcb_connection_t* connection_;
  QPointer<QWindow> awaited_;
  std::deque<xcb_key_press_event_t> held_;
  int sent_ = 0;           // sent again, not yet back
  bool inFlight_ = false;  // a key for a window of oneByOne_ not yet handled by Qt
  QSet<xcb_window_t> oneByOne_;
  QTimer giveUp_;
};
}  // namespace

namespace {
KeyHold* Hold() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return nullptr;
  static QPointer<KeyHold> hold;  // one per application object
  if (!hold) {
    hold = new KeyHold(x11->connection());
    hold->setParent(qGuiApp);
  }
  return hold;
}
}  // namespace

void HoldKeysUntilFocused(QWindow* window) {
  if (KeyHold* hold = Hold(); hold && window) hold->Await(window);
}

void TakeKeysOneByOne(QWindow* window) {
  if (KeyHold* hold = Hold(); hold && window) hold->OneByOne(window);
}

void KeepLegacyTitlesRight() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection() || LocaleIsUtf8()) return;
  auto* titles = new LegacyTitles(x11->connection());
  titles->setParent(qGuiApp);
  qGuiApp->installEventFilter(titles);
}

int KeyRepeatDelayMs() {
  // Qt's Wayland platform makes a held key's repeats itself and marks only them.
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return 0;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return 100;
  static QPointer<RepeatDelay> watch;  // one per application object
  if (!watch) {
    watch = new RepeatDelay(x11->connection());
    watch->setParent(qGuiApp);
  }
  return watch->delayMs;
}

bool SystemSizesFullScreen() {
  // Under X11 only a window manager does; a Wayland compositor always does, as do Qt's own
  // platforms without a display server.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return true;
  return WindowManagerRuns(x11->connection());
}

namespace {
// Set on a window while one waits for its mapping.
constexpr char kOwnedWhenMapped[] = "toolkitOwnedWhenMapped";

class OwnedWhenMapped : public QObject, public QAbstractNativeEventFilter {
 public:
  OwnedWhenMapped(QWindow* window, xcb_connection_t* connection)
      : QObject(window),
        window_(window),
        id_(xcb_window_t(window->winId())),
        connection_(connection) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~OwnedWhenMapped() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY ||
        reinterpret_cast<const xcb_map_notify_event_t*>(event)->window != id_)
      return false;
    QWindow* focused = QGuiApplication::focusWindow();
    if (focused && focused != window_ && focused->handle()) {
      // Qt gives WM_TRANSIENT_FOR only to dialogs and tools, and takes it away from other windows
      // as it maps them (QXcbWindow::show), so it is set here, once mapped; the activation asked
      // again after it reaches the window manager after the new owner.
      const auto owner = xcb_window_t(focused->winId());
      xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_TRANSIENT_FOR,
                          XCB_ATOM_WINDOW, 32, 1, &owner);
      xcb_flush(connection_);
      window_->requestActivate();
    }
    window_->setProperty(kOwnedWhenMapped, QVariant());
    deleteLater();
    return false;
  }

 private:
  QWindow* window_;
  xcb_window_t id_;
  xcb_connection_t* connection_;
};
}  // namespace

void ActivateOverOwnWindow(QWindow* window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection() || !window->handle() || window->isExposed() ||
      window->property(kOwnedWhenMapped).toBool())
    return;
  window->setProperty(kOwnedWhenMapped, true);
  new OwnedWhenMapped(window, x11->connection());
}

namespace {
// The write end of the pipe that carries a termination signal into the message loop. The handler
// does only what is safe in a signal handler: one write and one sigaction, errno kept. The first
// request goes to the loop; should the loop not answer (a hang), the next one ends the program
// at once, as the system would.
volatile sig_atomic_t endSignalPipe = -1;

void ForwardEndSignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  if (endSignalPipe >= 0) [[maybe_unused]]
    const ssize_t written = write(endSignalPipe, &number, 1);
  struct sigaction system {};
  system.sa_handler = SIG_DFL;
  sigemptyset(&system.sa_mask);
  sigaction(signal, &system, nullptr);
  errno = saved;
}

class EndSignals : public QObject {
 public:
  EndSignals(std::function<void()> end) : end_(std::move(end)) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGHUP, &ignore, &earlier_[0]);
    sigaction(SIGPIPE, &ignore, &earlier_[1]);
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
      pipe_[0] = pipe_[1] = -1;
      return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
      unsigned char numbers[16];
      while (read(pipe_[0], numbers, sizeof numbers) > 0) {
      }
      end_();
    });
    endSignalPipe = pipe_[1];
    struct sigaction forward {};
    forward.sa_handler = ForwardEndSignal;
    sigemptyset(&forward.sa_mask);
    forward.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &forward, &earlier_[2]);
    sigaction(SIGINT, &forward, &earlier_[3]);
    forwarding_ = true;
  }

  ~EndSignals() override {
    if (forwarding_) {
      sigaction(SIGTERM, &earlier_[2], nullptr);
      sigaction(SIGINT, &earlier_[3], nullptr);
    }
    sigaction(SIGHUP, &earlier_[0], nullptr);
    sigaction(SIGPIPE, &earlier_[1], nullptr);
    endSignalPipe = -1;
    notifier_.reset();
    for (const int fd : pipe_)
      if (fd >= 0) close(fd);
  }

 private:
  std::function<void()> end_;
  struct sigaction earlier_[4]{};  // SIGHUP, SIGPIPE, SIGTERM, SIGINT
  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
  bool forwarding_ = false;
};
}  // namespace

std::unique_ptr<QObject> AnswerEndSignals(std::function<void()> end) {
  return std::make_unique<EndSignals>(std::move(end));
}

namespace {
// The desktop's own interfaces on the session bus, in the order asked: the desktop portal's
// Inhibit (its handle's Close releases it), then org.freedesktop.ScreenSaver (UnInhibit with its
// cookie). Where neither answers, or there is no bus, the X server's screen-saver extension
// suspends the saver for this client; the server's DPMS timeouts run on the same timer, so the
// display is not powered off either, and the server ends the suspension itself should the
// program end without it. On Wayland without a bus nothing is there to ask.
//
// The bus is the one Qt's screen-reader bridge already connected to at start, after the start-up
// kept it from launching one and from waiting on one that does not answer. Every call is
// asynchronous with a short timeout, and never starts a service that is not running.
constexpr int kBusTimeoutMs = 1000;
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
constexpr quint32 kPortalIdle = 8;

struct AwakeState {
  bool wanted = true;
  QString portalHandle;
  std::optional<quint32> saverCookie;
  bool xSuspended = false;
};

QDBusMessage BusCall(const QString& service, const QString& path, const QString& interface,
                     const QString& method) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
  message.setAutoStartService(false);
  return message;
}

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

void SuspendXSaver(AwakeState& state, bool suspend) {
  if (state.xSuspended == suspend) return;
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  const xcb_query_extension_reply_t* saver =
      xcb_get_extension_data(connection, &xcb_screensaver_id);
  if (!saver || !saver->present) return;
  xcb_screensaver_suspend(connection, suspend ? 1 : 0);
  xcb_flush(connection);
  state.xSuspended = suspend;
}

// Hands `call`'s answer to `answered` on the main thread, with the state kept alive until then.
void OnAnswer(const QDBusPendingCall& call, std::function<void(const QDBusMessage&)> answered) {
  auto* watcher = new QDBusPendingCallWatcher(call, QCoreApplication::instance());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [answered = std::move(answered)](QDBusPendingCallWatcher* done) {
                     answered(done->reply());
                     done->deleteLater();
                   });
}

void AskSaver(const std::shared_ptr<AwakeState>& state, QDBusConnection bus) {
  QDBusMessage call = BusCall(kSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
                              kSaverService, QStringLiteral("Inhibit"));
  call << QCoreApplication::applicationName() << QStringLiteral("Результаты на экране");
  OnAnswer(bus.asyncCall(call, kBusTimeoutMs), [state, bus](const QDBusMessage& reply) {
    const bool held = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
                      reply.arguments().front().canConvert<quint32>();
    if (!held) {
      if (state->wanted) SuspendXSaver(*state, true);
      return;
    }
    const quint32 cookie = reply.arguments().front().toUInt();
    if (state->wanted) {
      state->saverCookie = cookie;
      return;
    }
    QDBusMessage release = BusCall(kSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                   kSaverService, QStringLiteral("UnInhibit"));
    release << cookie;
    QDBusConnection(bus).asyncCall(release, kBusTimeoutMs);
  });
}

void AskPortal(const std::shared_ptr<AwakeState>& state, QDBusConnection bus) {
  QDBusMessage call =
      BusCall(kPortalService, QStringLiteral("/org/freedesktop/portal/desktop"),
              QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
  call << QString() << kPortalIdle
       << QVariantMap{{QStringLiteral("reason"), QStringLiteral("Результаты на экране")}};
  OnAnswer(bus.asyncCall(call, kBusTimeoutMs), [state, bus](const QDBusMessage& reply) {
    const bool held = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
                      reply.arguments().front().canConvert<QDBusObjectPath>();
    if (!held) {
      if (state->wanted) AskSaver(state, bus);
      return;
    }
    const QString handle = reply.arguments().front().value<QDBusObjectPath>().path();
    if (state->wanted) {
      state->portalHandle = handle;
      return;
    }
    QDBusConnection(bus).asyncCall(BusCall(kPortalService, handle,
                                           QStringLiteral("org.freedesktop.portal.Request"),
                                           QStringLiteral("Close")),
                                   kBusTimeoutMs);
  });
}

class DisplayAwake : public QObject {
 public:
  DisplayAwake() : state_(std::make_shared<AwakeState>()) {
    if (bus_.isConnected())
      AskPortal(state_, bus_);
    else
      SuspendXSaver(*state_, true);
  }
  ~DisplayAwake() override {
    state_->wanted = false;
    if (!state_->portalHandle.isEmpty())
      bus_.asyncCall(BusCall(kPortalService, state_->portalHandle,
                             QStringLiteral("org.freedesktop.portal.Request"),
                             QStringLiteral("Close")),
                     kBusTimeoutMs);
    if (state_->saverCookie) {
      QDBusMessage release = BusCall(kSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                     kSaverService, QStringLiteral("UnInhibit"));
      release << *state_->saverCookie;
      bus_.asyncCall(release, kBusTimeoutMs);
    }
    SuspendXSaver(*state_, false);
  }

 private:
  std::shared_ptr<AwakeState> state_;
  QDBusConnection bus_ = QDBusConnection::sessionBus();
};
}  // namespace

std::unique_ptr<QObject> KeepDisplayAwake() { return std::make_unique<DisplayAwake>(); }

// X11 and Wayland both report XKB keycodes, the kernel's key codes plus 8, the same for a key's
// place whatever the layout.
int LatinKeyAtPlace(const QKeyEvent& event) {
  static constexpr struct {
    quint32 code;
    int key;
  } kPlaces[] = {
      {10, Qt::Key_1},         {11, Qt::Key_2},           {12, Qt::Key_3},
      {13, Qt::Key_4},         {14, Qt::Key_5},           {15, Qt::Key_6},
      {16, Qt::Key_7},         {17, Qt::Key_8},           {18, Qt::Key_9},
      {19, Qt::Key_0},         {20, Qt::Key_Minus},       {21, Qt::Key_Equal},
      {24, Qt::Key_Q},         {25, Qt::Key_W},           {26, Qt::Key_E},
      {27, Qt::Key_R},         {28, Qt::Key_T},           {29, Qt::Key_Y},
      {30, Qt::Key_U},         {31, Qt::Key_I},           {32, Qt::Key_O},
      {33, Qt::Key_P},         {34, Qt::Key_BracketLeft}, {35, Qt::Key_BracketRight},
      {38, Qt::Key_A},         {39, Qt::Key_S},           {40, Qt::Key_D},
      {41, Qt::Key_F},         {42, Qt::Key_G},           {43, Qt::Key_H},
      {44, Qt::Key_J},         {45, Qt::Key_K},           {46, Qt::Key_L},
      {47, Qt::Key_Semicolon}, {48, Qt::Key_Apostrophe},  {49, Qt::Key_QuoteLeft},
      {51, Qt::Key_Backslash}, {52, Qt::Key_Z},           {53, Qt::Key_X},
      {54, Qt::Key_C},         {55, Qt::Key_V},           {56, Qt::Key_B},
      {57, Qt::Key_N},         {58, Qt::Key_M},           {59, Qt::Key_Comma},
      {60, Qt::Key_Period},    {61, Qt::Key_Slash},
  };
  for (const auto& place : kPlaces)
    if (place.code == event.nativeScanCode()) return place.key;
  return Qt::Key_unknown;
}

namespace {
// Threads that wait at a gate until it opens.
struct Gate {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t opened = PTHREAD_COND_INITIALIZER;
  bool open = false;
};

// The process's threads, as the kernel counts them.
int ThreadCount() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[128];
  int threads = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "Threads: %d", &threads) == 1) break;
  std::fclose(status);
  return threads;
}

void* WaitAtGate(void* argument) {
  auto* gate = static_cast<Gate*>(argument);
  pthread_mutex_lock(&gate->mutex);
  while (!gate->open) pthread_cond_wait(&gate->opened, &gate->mutex);
  pthread_mutex_unlock(&gate->mutex);
  return nullptr;
}
}  // namespace

bool ThreadsCanStart(int count, qint64 stackBytes) {
  const int before = ThreadCount();
  std::vector<int> descriptors;
  bool enough = true;
  for (int i = 0; i < 2 * count + 2 && enough; ++i) {
    const int fd = eventfd(0, EFD_CLOEXEC);
    enough = fd >= 0;
    if (enough) descriptors.push_back(fd);
  }
  for (const int fd : descriptors) close(fd);
  if (!enough) return false;
  Gate gate;
  std::vector<pthread_t> threads;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, size_t(stackBytes));
  for (int i = 0; i < count && enough; ++i) {
    pthread_t thread;
    enough = pthread_create(&thread, &attributes, WaitAtGate, &gate) == 0;
    if (enough) threads.push_back(thread);
  }
  pthread_attr_destroy(&attributes);
  pthread_mutex_lock(&gate.mutex);
  gate.open = true;
  pthread_cond_broadcast(&gate.opened);
  pthread_mutex_unlock(&gate.mutex);
  for (const pthread_t thread : threads) pthread_join(thread, nullptr);
  // A joined thread still counts against a limit on processes until the kernel has released it,
  // a moment later: a thread started at once could then fail where the probe said it would not.
  for (int wait = 0; wait < 2000 && ThreadCount() > before; ++wait) usleep(50);
  return enough;
}

// Nothing installs the programs while they run on Linux but the package manager, which replaces
// files whole.
void MarkRunning() {}

void ReportStartProblem(const char*, const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

void GiveThreadsRoom() {
  // Text shaping and fontconfig's parser need more stack than a small limit (ulimit -s 88)
  // leaves: the main thread's limit is raised as far as the hard limit lets it, and a thread
  // without a stack size of its own, which takes the limit at start-up as its stack, gets the
  // program's own size instead.
  rlimit stack{};
  const rlim_t wanted = rlim_t(kThreadStack) * 4;
  if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY ||
      stack.rlim_cur >= wanted)
    return;
  stack.rlim_cur = stack.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, stack.rlim_max);
  setrlimit(RLIMIT_STACK, &stack);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, size_t(kThreadStack));
  pthread_setattr_default_np(&attributes);
  pthread_attr_destroy(&attributes);
}

void KeepThreadsSmall() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) mallopt(M_ARENA_MAX, 1);
}

namespace {
// A file, so that nothing can be made inside it (a path that does not exist would not do: Qt
// takes the temporary folder as its canonical path, which is then empty, and would make
// /runtime-USER at the root).
constexpr char kNoRuntime[] = "/dev/null";
QtMessageHandler runtimeWarningsNext = nullptr;

void DropRuntimeWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Qt's errno warnings come as critical messages.
  if ((type == QtWarningMsg || type == QtCriticalMsg) &&
      text.contains(QLatin1String("QStandardPaths: ")) &&
      text.contains(QLatin1String("'") + QLatin1String(kNoRuntime) + QLatin1Char('/')))
    return;
  if (runtimeWarningsNext) runtimeWarningsNext(type, context, text);
}
}  // namespace

void KeepRuntimeFolderAway() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  // The session's folder, made by the login manager, where only the variable was lost (su).
  const QByteArray own = "/run/user/" + QByteArray::number(geteuid());
  struct stat folder {};
  if (lstat(own.constData(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
      folder.st_uid == geteuid() && (folder.st_mode & 07777) == 0700) {
    qputenv("XDG_RUNTIME_DIR", own);
    return;
  }
  // Qt then makes TMPDIR/runtime-USER (qstandardpaths_unix.cpp, RuntimeLocation), on either Qt.
  // The programs write no temporary file, so the temporary folder can be a file: Qt's making
  // fails, its lookup answers no folder, and nothing is made.
  qputenv("TMPDIR", kNoRuntime);
  runtimeWarningsNext = qInstallMessageHandler(DropRuntimeWarnings);
}

void KeepSettingsAway() {
  // A folder that can never exist.
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
      QSettings::setPath(format, scope, QStringLiteral("/proc/self/no-settings"));
}

QString InstalledFamily(const QString& named) {
  // The metric-compatible families Debian ships, asked for directly: the same faces, so the same
  // pixels, whatever fontconfig's substitutions.
  static const struct {
    QLatin1StringView named, installed;
  } kFaces[] = {
      {QLatin1StringView("MS Sans Serif"), QLatin1StringView("Liberation Sans")},
      {QLatin1StringView("Tahoma"), QLatin1StringView("Liberation Sans")},
      {QLatin1StringView("Arial"), QLatin1StringView("Liberation Sans")},
      {QLatin1StringView("Times New Roman"), QLatin1StringView("Liberation Serif")},
  };
  for (const auto& face : kFaces)
    if (named.compare(face.named, Qt::CaseInsensitive) == 0) return face.installed;
  return named;
}

}  // namespace platform
