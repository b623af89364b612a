#include "startup.h"

#include <QApplication>
#include <cstdio>
#include <optional>

#include "application.h"
#include "platform.h"
#include "programicon.h"
#include "workarounds.h"

int RunProgram(int argc, char** argv, const ProgramStart& program) {
  if (WorkaroundOn(Workaround::BusGuard)) platform::KeepBusFromLaunching();
  if (WorkaroundOn(Workaround::RuntimeFolder)) platform::KeepRuntimeFolderAway();
  if (WorkaroundOn(Workaround::DisplayCheck)) {
    const std::string problem = platform::DisplayProblem(program.name);
    if (!problem.empty()) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      return 1;
    }
  }
  platform::GiveThreadsRoom();
  // Qt would wait for ever for a thread it cannot start. One probe answers that and whether the
  // font loader below may have a thread beside Qt's; Qt's alone are tried only where it fails.
  const bool spare =
      platform::ThreadsCanStart(platform::kThreadsQtNeeds + 1, platform::kThreadStack);
  if (!spare && !platform::ThreadsCanStart(platform::kThreadsQtNeeds, platform::kThreadStack)) {
    std::fprintf(stderr, "%s: не удаётся запустить потоки программы: недостаточно ресурсов\n",
                 program.name);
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
  QGuiApplication::setDesktopFileName(QString::fromLatin1(program.desktopFileName));
  if (!Application.Initialize()) return 1;
  QApplication::setWindowIcon(ProgramIcon(QString::fromLatin1(program.iconResource)));
  program.createForms();
  return Application.Run();
}
