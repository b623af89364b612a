// What a program tells outside itself on Windows as it starts: why it cannot start, in a message
// box titled with its name (a desktop program has no standard error to read), and that it runs,
// by the mark the installer looks for before it replaces or removes the programs' files.
#include <windows.h>

#include <QString>
#include <QtTest>
#include <thread>

#include "platform.h"

namespace {

// The text of the message box titled `title`, once it shows, which is then closed as OK would
// close it; empty when none showed within 10 s.
QString ReadAndCloseBox(const wchar_t* title) {
  HWND box = nullptr;
  for (int i = 0; i < 1000 && !box; ++i) {
    box = FindWindowW(L"#32770", title);  // the dialog class of message boxes
    if (!box) Sleep(10);
  }
  if (!box) return QString();
  wchar_t text[512] = {};
  GetWindowTextW(GetDlgItem(box, 0xFFFF), text, int(std::size(text)));  // the message's label
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return QString::fromWCharArray(text);
}

}  // namespace

class TestStartProblem : public QObject {
  Q_OBJECT
 private slots:
  void refusalIsShownInAMessageBox_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("line");
    QTest::newRow("threads") << QStringLiteral("vote")
                             << QStringLiteral(
                                    "vote: не удаётся запустить потоки программы: "
                                    "недостаточно ресурсов");
    QTest::newRow("painting") << QStringLiteral("moodscreen")
                              << QStringLiteral(
                                     "moodscreen: не удаётся запустить поток для "
                                     "рисования: недостаточно ресурсов");
  }
  void refusalIsShownInAMessageBox() {
    QFETCH(QString, program);
    QFETCH(QString, line);
    QString shown;
    std::thread reader(
        [&] { shown = ReadAndCloseBox(reinterpret_cast<const wchar_t*>(program.utf16())); });
    platform::ReportStartProblem(program.toUtf8().constData(), line.toStdString());
    reader.join();
    QCOMPARE(shown, line);
  }

  void runningProgramIsMarkedForTheInstaller() {
    const auto open = [] {
      HANDLE mark = OpenMutexW(SYNCHRONIZE, FALSE, L"Global\\vote-moodscreen-running");
      if (mark) CloseHandle(mark);
      return mark != nullptr;
    };
    QVERIFY(!open());
    platform::MarkRunning();
    QVERIFY(open());
  }
};

QTEST_MAIN(TestStartProblem)
#include "tst_startproblem.moc"
