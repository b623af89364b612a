// The reaction display: the entry screen first (the main window), then the hidden result scene.
#include <QApplication>

#include "Unit1.h"
#include "Unit2.h"
#include "pictures.h"
#include "startup.h"

int main(int argc, char* argv[]) {
  if (!PrepareStart("moodscreen")) return 1;
  FontconfigLoader fontconfig;
  int qtArgc = ProgramNameOnly(argc);
  QApplication app(qtArgc, argv);
  fontconfig.Wait();
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.votetools.moodscreen"));
  QApplication::setWindowIcon(ProgramIcon(QStringLiteral(":/pictures/moodscreen-icon.png")));
  Application.Initialize();
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
  return Application.Run();
}
