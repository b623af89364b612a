#include "startup.h"

#include <QApplication>
#include <cstdio>
#include <optional>

#include "application.h"
#include "pictures.h"
#include "platform.h"
#include "workarounds.h"

int RunProgram(int argc, char** argv, const ProgramStart& program) {
  if (WorkaroundOn(Workaround::BusGuard)) platform::KeepBusFromLaunching();
  if (WorkaroundOn(Workaround::DisplayCheck)) {
    const std::string problem = platform::DisplayProblem(program.name);
    if (!problem.empty()) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      return 1;
    }
  }
  std::optional<platform::FontPreload> fonts;
  if (WorkaroundOn(Workaround::FontPreload)) fonts.emplace();
  int qtArgc = ProgramNameOnly(argc);
  QApplication app(qtArgc, argv);
  if (fonts) fonts->Finish();
  QGuiApplication::setDesktopFileName(QString::fromLatin1(program.desktopFileName));
  Application.Initialize();
  QApplication::setWindowIcon(ProgramIcon(QString::fromLatin1(program.iconResource)));
  program.createForms();
  return Application.Run();
}
