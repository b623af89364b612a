// Benchmarks of the tally console: start-up to the first complete frame against a bare Qt
// window, the CPU time of one vote from the click to the repainted chart at 1920 x 1080, and
// memory after 100,000 votes.
#include <QLabel>
#include <QtTest>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "bench_common.h"

using namespace bench;
using namespace vote;

namespace {

// Started plainly, the program runs itself again as child processes that each time one start-up,
// then casts votes in its own process to measure CPU time and memory. Each child prints a bare
// number of milliseconds, which ChildStartups parses, so nothing else may go to its standard
// output. VoteMemory relies on VoteClicks having shown Form1, and its baseline already includes
// those 500 votes.
enum class Startup { Bare, Text, Vote };

int StartupChild(int argc, char** argv, Startup kind, const QElapsedTimer& clock) {
  FrameWatchApplication app(argc, argv);
  if (kind != Startup::Vote) {
    // The text window shows what the font system alone adds to a bare window's start-up.
    QWidget window;
    window.resize(688, 453);
    QLabel label(QStringLiteral("Результаты голосования"), &window);
    // The label is built in both cases, so the two windows differ only in whether text is painted.
    label.setVisible(kind == Startup::Text);
    app.watched = &window;
    app.Arm();
    window.show();
    app.WaitForFrame();
    std::printf("%.3f\n", clock.nsecsElapsed() / 1e6);
    return 0;
  }
  Application.Initialize();
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
  Application.CreateForm(Form3);
  app.watched = Form1;
  app.Arm();
  Form1->Show();
  app.WaitForFrame();
  std::printf("%.3f\n", clock.nsecsElapsed() / 1e6);
  Application.DestroyForms();
  return 0;
}

void VoteClicks(FrameWatchApplication& app) {
  Form1->setGeometry(0, 0, 1920, 1080);
  app.watched = Form1;
  app.Arm();
  Form1->Show();
  app.WaitForFrame();
  TSpeedButton* button = Form1->AnswerButtons[2];
  // Paints outside the chart, such as the pressed button's, do not end the wait.
  app.watched = Form1->Chart1;  // done when the chart has been repainted and flushed
  std::vector<double> cpu;
  for (int i = 0; i < 500; ++i) {
    // The flag is still true from the previous frame; without clearing it, WaitForFrame would
    // return at once.
    app.Arm();
    const double start = CpuMs();
    QTest::mouseClick(button, Qt::LeftButton);
    app.WaitForFrame();
    cpu.push_back(CpuMs() - start);
  }
  // With 500 samples, Median takes index 250 of the sorted values, the upper of the two middle
  // ones.
  std::printf(
      "one vote, click to repainted chart at 1920x1080: median %.3f ms CPU, worst %.3f ms"
      " (target <= 2 ms)\n",
      Median(cpu), *std::max_element(cpu.begin(), cpu.end()));
}

void VoteMemory(FrameWatchApplication& app) {
  app.processEvents();
  // Gives free heap pages back to the system before both readings, so that resident memory
  // reflects what is still held.
  malloc_trim(0);
  const long rss = RssKiB(), heap = HeapInUseBytes();
  TSpeedButton* button = Form1->AnswerButtons[1];
  for (int i = 1; i <= 100000; ++i) {
    QTest::mouseClick(button, Qt::LeftButton);
    // Pending repaints are handled once per 1000 clicks, 100 times in all.
    if (i % 1000 == 0) app.processEvents();
  }
  app.processEvents();
  malloc_trim(0);
  std::printf("after 100,000 votes: resident %+ld KiB, heap in use %+ld KiB (target <= 2048 KiB)\n",
              RssKiB() - rss, (HeapInUseBytes() - heap) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  UseOffscreenScreen(1920, 1080);
  const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
  // Children get an argument count of 1, so Qt never sees the mode word.
  if (mode == "startup-vote") return StartupChild(1, argv, Startup::Vote, clock);
  if (mode == "startup-bare") return StartupChild(1, argv, Startup::Bare, clock);
  if (mode == "startup-text") return StartupChild(1, argv, Startup::Text, clock);

  const bool onlyClicks = argc > 1 && QByteArray(argv[1]) == "clicks";
  const int runs = onlyClicks ? 0 : 15;
  if (runs > 0) {
    const double bare = Median(ChildStartups(argv[0], "startup-bare", runs));
    const double text = Median(ChildStartups(argv[0], "startup-text", runs));
    const double vote = Median(ChildStartups(argv[0], "startup-vote", runs));
    std::printf(
        "start-up to first frame (median of %d): bare Qt window %.1f ms, the same with one "
        "label %.1f ms, vote %.1f ms; vote / bare %.2f (target <= 1.3), vote / label %.2f\n",
        runs, bare, text, vote, vote / bare, vote / text);
  }

  // QApplication keeps a reference to its argument count, so this variable must outlive app.
  int one = 1;
  FrameWatchApplication app(one, argv);
  Application.Initialize();
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
  Application.CreateForm(Form3);
  VoteClicks(app);
  if (!onlyClicks) VoteMemory(app);
  Application.DestroyForms();
  return 0;
}
