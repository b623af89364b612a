// The tally console: the tally window (the main window), the settings window and the count
// correction dialog, all made at start-up.
#include <QApplication>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "pictures.h"
#include "startup.h"

int main(int argc, char** argv) {
  if (!PrepareStart("vote")) return 1;
  int qtArgc = ProgramNameOnly(argc);
  FontconfigLoader fontconfig;
  QApplication app(qtArgc, argv);
  fontconfig.Wait();
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.votetools.vote"));
  Application.Initialize();
  QApplication::setWindowIcon(ProgramIcon(QStringLiteral(":/vote/icon.png")));
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
  Application.CreateForm(Form3);
  return Application.Run();
}
