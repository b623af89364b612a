#include "startup.h"

#include <QApplication>
#include <QScreen>
#include <cmath>
#include <optional>
#include <string>

#include "application.h"
#include "platform.h"
#include "programicon.h"
#include "workarounds.h"

namespace {
// Qt takes its scale factors and font resolution from the environment without a bound: a factor
// of 0, -1 or nan leaves no window at all, 1000 a screen of one pixel, a tiny one a screen too
// large for a window's coordinates, and QT_FONT_DPI=10000 texts whose windows have no buffer
// (Qt 6.4.2). Values within these bounds are Qt's to apply; the screen must then still hold the
// windows (ScreenProblem).
constexpr double kLeastFactor = 0.25, kMostFactor = 16;
constexpr int kLeastFontDpi = 24, kMostFontDpi = 480;

bool FactorUsable(const QByteArray& text) {
  bool ok = false;
  const double factor = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(factor) && factor >= kLeastFactor && factor <= kMostFactor;
}

// Empty, or the one line naming the first variable whose value Qt must not be given.
std::string ScaleProblem(const char* program) {
  const auto line = [program](const char* name, const QByteArray& value, const char* wanted) {
    return std::string(program) + ": " + name + "=\"" + value.toStdString() + "\": " + wanted;
  };
  const std::string factors = "нужно число от " + QByteArray::number(kLeastFactor).toStdString() +
                              " до " + QByteArray::number(kMostFactor).toStdString();
  if (const QByteArray value = qgetenv("QT_SCALE_FACTOR"); !value.isEmpty() && !FactorUsable(value))
    return line("QT_SCALE_FACTOR", value, factors.c_str());
  // "1.5;2" or "HDMI-1=1.5;DP-1=2": each screen's factor after its name.
  const QByteArray screens = qgetenv("QT_SCREEN_SCALE_FACTORS");
  for (const QByteArray& entry : screens.split(';'))
    if (!entry.isEmpty() && !FactorUsable(entry.mid(entry.lastIndexOf('=') + 1)))
      return line("QT_SCREEN_SCALE_FACTORS", screens,
                  ("нужны числа" + factors.substr(std::string("нужно число").size())).c_str());
  if (const QByteArray value = qgetenv("QT_FONT_DPI"); !value.isEmpty()) {
    bool ok = false;
    const int dpi = value.trimmed().toInt(&ok);
    if (!ok || dpi < kLeastFontDpi || dpi > kMostFontDpi)
      return line("QT_FONT_DPI", value,
                  ("нужно целое число от " + std::to_string(kLeastFontDpi) + " до " +
                   std::to_string(kMostFontDpi))
                      .c_str());
  }
  return {};
}

// The smallest window either program makes (the tally window's least size): a screen that, at
// Qt's scale, has less room cannot show them whole.
constexpr QSize kLeastRoom(400, 300);

std::string ScreenProblem(const char* program) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QSize room = screen->availableGeometry().size();
  if (room.width() >= kLeastRoom.width() && room.height() >= kLeastRoom.height()) return {};
  return std::string(program) + ": на экране " + std::to_string(room.width()) + " x " +
         std::to_string(room.height()) + " точек при масштабе " +
         QByteArray::number(screen->devicePixelRatio()).toStdString() +
         " не помещается окно программы, нужно не меньше " + std::to_string(kLeastRoom.width()) +
         " x " + std::to_string(kLeastRoom.height());
}
}  // namespace

int RunProgram(int argc, char** argv, const ProgramStart& program) {
  if (WorkaroundOn(Workaround::BusGuard)) platform::KeepBusFromLaunching();
  if (WorkaroundOn(Workaround::RuntimeFolder)) platform::KeepRuntimeFolderAway();
  if (const std::string problem =
          WorkaroundOn(Workaround::ScaleCheck) ? ScaleProblem(program.name) : std::string();
      !problem.empty()) {
    platform::ReportStartProblem(program.name, problem);
    return 1;
  }
  if (WorkaroundOn(Workaround::DisplayCheck)) {
    const std::string problem = platform::DisplayProblem(program.name);
    if (!problem.empty()) {
      platform::ReportStartProblem(program.name, problem);
      return 1;
    }
  }
  platform::MarkRunning();
  platform::GiveThreadsRoom();
  if (WorkaroundOn(Workaround::StartRoom)) {
    for (const std::string& problem :
         {platform::StackProblem(program.name), platform::MemoryProblem(program.name)}) {
      if (problem.empty()) continue;
      platform::ReportStartProblem(program.name, problem);
      return 1;
    }
  }
  // Qt would wait for ever for a thread it cannot start. One probe answers that and whether the
  // font loader below may have a thread beside Qt's; Qt's alone are tried only where it fails.
  const bool spare =
      platform::ThreadsCanStart(platform::kThreadsQtNeeds + 1, platform::kThreadStack);
  if (!spare && !platform::ThreadsCanStart(platform::kThreadsQtNeeds, platform::kThreadStack)) {
    platform::ReportStartProblem(
        program.name, std::string(program.name) +
                          ": не удаётся запустить потоки программы: недостаточно ресурсов");
    return 1;
  }
  // Takes fontconfig's loading, 27.4 M of the 103 M instructions vote's main thread runs from exec
  // to its first frame (moodscreen: 27.5 M of 127 M), off the main thread, onto one that runs
  // while the application object connects to the display (callgrind --separate-threads, Release,
  // Xvfb at 1920 x 1080, preload on and off through the switch). What that saves in wall time
  // needs a free core: bench_display's start-up (BENCH_ONLY=start, 15 pairs with the anchor, two
  // runs each way) put vote's first frame at 1.21-1.24 times the anchor's with it and 1.26-1.31
  // without on Qt 6.4.2 (Debian 12), 1.31-1.45 and 1.50-1.58 on Qt 6.8.2 (Debian 13).
  std::optional<platform::FontPreload> fonts;
  if (WorkaroundOn(Workaround::FontPreload) && spare) fonts.emplace(true);
  int qtArgc = ProgramNameOnly(argc);
  QApplication app(qtArgc, argv);
  if (fonts) fonts->Finish();
  if (const std::string problem =
          WorkaroundOn(Workaround::ScaleCheck) ? ScreenProblem(program.name) : std::string();
      !problem.empty()) {
    platform::ReportStartProblem(program.name, problem);
    return 1;
  }
  QGuiApplication::setDesktopFileName(QString::fromLatin1(program.desktopFileName));
  if (!Application.Initialize()) return 1;
  QApplication::setWindowIcon(ProgramIcon(QString::fromLatin1(program.iconResource)));
  program.createForms();
  return Application.Run();
}
