// The buffer guard under a real address-space limit: each case runs in a child process of its
// own, which sets RLIMIT_AS just above what it uses once its window is shown, then asks for a
// size whose back buffer cannot fit, as the program or as the window system, or shows a second
// window, a dialog, at such a size for the first time.
#include <qpa/qwindowsysteminterface.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>
#include <fstream>
#include <string>

#include "bufferguard.h"
#include "form.h"

namespace {
// The process's address space now, from /proc.
qint64 AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return qint64(std::stoll(line.substr(7))) * 1024;
  return -1;
}

class Painted : public QWidget {
 public:
  int paints = 0, inactivePainters = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    ++paints;
    if (!painter.isActive()) ++inactivePainters;
    painter.fillRect(rect(), Qt::darkCyan);
  }
};

enum Outcome : int {
  kKept = 10,          // the window kept its size and painted with an active painter
  kGrown = 11,         // the window took the size asked for
  kNotShown = 12,      // no window to start from
  kNoLimit = 13,       // the limit could not be set
  kSmallRefused = 14,  // a size that fits was refused
  kInactive = 15,      // a paint without a buffer
  kShownWithout = 16,  // a dialog shown with no memory for its buffer
  kDied = -1,          // ended by a signal (InChild's answer)
  kHung = -2,          // did not end (InChild's answer)
};

enum class Asked { ByProgram, BySystem, FirstShowing };

// Runs in the child: the whole case, ending in one outcome.
int RunCase(bool guarded, Asked asked, bool withEdit) {
  const bool bySystem = asked == Asked::BySystem;
  int argc = 1;
  char name[] = "tst_bufferguard";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  if (guarded) GuardWindowBuffers();
  Painted window;
  window.resize(300, 200);
  // A line edit with the focus paints its cursor, which it does not survive without a buffer.
  QLineEdit* edit = withEdit ? new QLineEdit(QStringLiteral("text"), &window) : nullptr;
  window.show();
  if (edit) edit->setFocus();
  if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitFor([&] { return window.paints; }))
    return kNotShown;
  // Room for what the process does from here on, not for a buffer of 8192 x 8192 (256 MiB).
  const rlimit limit{rlim_t(AddressSpaceInUse() + (96 << 20)), RLIM_INFINITY};
  if (AddressSpaceInUse() < 0 || setrlimit(RLIMIT_AS, &limit) != 0) return kNoLimit;
  const auto ask = [&](QSize size) {
    if (bySystem)
      QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
          window.windowHandle(), QRect(window.windowHandle()->position(), size));
    else
      window.resize(size);
    QCoreApplication::processEvents();
  };
  if (asked == Asked::FirstShowing) {
    TForm dialog;
    dialog.SetBorderStyle(TBorderStyle::ToolWindow);
    dialog.SetCaption(QStringLiteral("Правка"));
    dialog.SetDesignBounds(0, 0, 8192, 8192);  // 256 MiB of buffer
    if (dialog.ShowModal() != mrNone || dialog.isVisible()) return kShownWithout;
    const int before = window.paints;
    window.update();
    if (!QTest::qWaitFor([&] { return window.paints > before; })) return kInactive;
    return window.inactivePainters == 0 ? kKept : kInactive;
  }
  ask(QSize(400, 300));  // fits
  if (window.size() != QSize(400, 300)) return kSmallRefused;
  ask(QSize(8192, 8192));
  if (window.size() == QSize(8192, 8192)) return kGrown;
  const int before = window.paints;
  window.update();
  if (edit) edit->update();
  if (!QTest::qWaitFor([&] { return window.paints > before; })) return kInactive;
  return window.size() == QSize(400, 300) && window.inactivePainters == 0 ? kKept : kInactive;
}

// Forks, runs the case in the child, and returns its outcome, kDied or kHung.
int InChild(bool guarded, Asked asked, bool withEdit) {
  const pid_t child = fork();
  if (child == 0) {
    // A crash ends the child as the system ends a program, without the test's crash report.
    for (int crash : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) signal(crash, SIG_DFL);
    _exit(RunCase(guarded, asked, withEdit));
  }
  if (child < 0) return -1;
  int status = 0;
  QDeadlineTimer deadline(8000);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (deadline.hasExpired()) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return kHung;
    }
    QTest::qSleep(10);  // polling a child's end: no event to wait on in this process
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : kDied;
}
}  // namespace
Q_DECLARE_METATYPE(Asked)

class TstBufferGuard : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than any limit here");
#endif
  }

  void underAnAddressSpaceLimit_data() {
    QTest::addColumn<bool>("guarded");
    QTest::addColumn<Asked>("asked");
    QTest::addColumn<bool>("withEdit");
    QTest::addColumn<int>("outcome");
    QTest::newRow("guarded, asked by the program")
        << true << Asked::ByProgram << false << int(kKept);
    QTest::newRow("guarded, imposed by the window system")
        << true << Asked::BySystem << false << int(kKept);
    QTest::newRow("guarded, a line edit, imposed") << true << Asked::BySystem << true << int(kKept);
    // Without the guard the window takes the size, with no buffer behind it, and a line edit's
    // cursor painted there ends the process: what the guard is for.
    QTest::newRow("unguarded, imposed by the window system")
        << false << Asked::BySystem << false << int(kGrown);
    QTest::newRow("unguarded, a line edit, imposed")
        << false << Asked::BySystem << true << int(kDied);
    // A modal dialog too large for the memory left is not shown, and the window goes on painting.
    QTest::newRow("a dialog's first showing") << true << Asked::FirstShowing << false << int(kKept);
  }

  void underAnAddressSpaceLimit() {
    QFETCH(bool, guarded);
    QFETCH(Asked, asked);
    QFETCH(bool, withEdit);
    QFETCH(int, outcome);
    QCOMPARE(InChild(guarded, asked, withEdit), outcome);
  }

  // Without a limit every size fits (a probe, not an allocation that stays).
  void sizesThatFit() {
    QVERIFY(BufferFits(QSize(1024, 768)));
    QVERIFY(BufferFits(QSize(8192, 8192)));
    QVERIFY(BufferFits(QSize(0, 0)));
  }
};

QTEST_APPLESS_MAIN(TstBufferGuard)
#include "tst_bufferguard.moc"
