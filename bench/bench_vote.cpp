// Benchmarks of the tally console: start-up to the first complete frame against a bare Qt
// window, the CPU time of one vote from the click to the repainted chart at 1920 x 1080, and
// memory after 100,000 votes.
#include <QtTest>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "bench_common.h"

using namespace bench;

namespace {

int StartupChild(int argc, char** argv, bool bare, const QElapsedTimer& clock) {
  FrameWatchApplication app(argc, argv);
  if (bare) {
    QWidget window;
    window.resize(688, 453);
    app.watched = &window;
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
  Form1->Show();
  app.WaitForFrame();
  std::printf("%.3f\n", clock.nsecsElapsed() / 1e6);
  Application.DestroyForms();
  return 0;
}

void VoteClicks(FrameWatchApplication& app) {
  Form1->setGeometry(0, 0, 1920, 1080);
  app.watched = Form1;
  Form1->Show();
  app.WaitForFrame();
  TSpeedButton* button = Form1->AnswerButtons[2];
  std::vector<double> cpu;
  for (int i = 0; i < 500; ++i) {
    const double start = CpuMs();
    QTest::mouseClick(button, Qt::LeftButton);
    app.WaitForFrame();
    cpu.push_back(CpuMs() - start);
  }
  std::printf("one vote, click to repainted chart at 1920x1080: median %.3f ms CPU, worst %.3f ms"
              " (target <= 2 ms)\n",
              Median(cpu), *std::max_element(cpu.begin(), cpu.end()));
}

void VoteMemory(FrameWatchApplication& app) {
  app.processEvents();
  malloc_trim(0);
  const long rss = RssKiB(), heap = HeapInUseBytes();
  TSpeedButton* button = Form1->AnswerButtons[1];
  for (int i = 1; i <= 100000; ++i) {
    QTest::mouseClick(button, Qt::LeftButton);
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
  if (argc > 1 && QByteArray(argv[1]) == "startup-vote") return StartupChild(1, argv, false, clock);
  if (argc > 1 && QByteArray(argv[1]) == "startup-bare") return StartupChild(1, argv, true, clock);

  const int runs = 15;
  const double bare = Median(ChildStartups("startup-bare", runs));
  const double vote = Median(ChildStartups("startup-vote", runs));
  std::printf("start-up to first frame: bare Qt window %.1f ms, vote %.1f ms, ratio %.2f (target <= 1.3)\n",
              bare, vote, bare > 0 ? vote / bare : 0.0);

  int one = 1;
  FrameWatchApplication app(one, argv);
  Application.Initialize();
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
  Application.CreateForm(Form3);
  VoteClicks(app);
  VoteMemory(app);
  Application.DestroyForms();
  return 0;
}
