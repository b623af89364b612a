// Whether a display of the platforms Qt tries opens, said in a line of the programs' own.
#include <QByteArray>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "platform.h"
#include "wayland/wayland.h"
#include "x11/x11.h"

namespace platform {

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
      const std::string display = " Wayland \"" + wayland::DisplayName().toStdString() + "\"";
      if (wayland::DisplayOpens()) {
        opened = name + ": не удалось открыть дисплей" + display +
                 ": нет модуля Qt для Wayland (пакет qt6-wayland)";
        break;
      }
      line = name + ": не удалось открыть дисплей" + display;
    } else if (platform == "xcb") {
      if (const int depth = x11::Depth(); depth > 0 && depth < kLeastDepth) {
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

}  // namespace platform
