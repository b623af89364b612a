// Benchmarks of the reaction display: one arrangement of a full 1920 x 1080 scene with its
// repaint, the crowded scenes where the scatter runs out of room, and start-up to the first
// complete frame against a bare Qt window.
#include <QLabel>
#include <QtTest>

#include "Unit1.h"
#include "Unit2.h"
#include "bench_common.h"

using namespace moodscreen;
using namespace bench;

namespace {

// Modes: "bare" an empty full-screen window; "label" the same with one line of text, which
// adds the font database's start-up that any window with text pays; "moodscreen" the program.
int StartupChild(int argc, char** argv, const QByteArray& mode, const QElapsedTimer& clock) {
  FrameWatchApplication app(argc, argv);
  if (mode != "moodscreen") {
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    if (mode == "label") (new QLabel(QStringLiteral("ГОЛОСОВАНИЕ"), &window))->move(56, 56);
    app.watched = &window;
    window.setGeometry(window.screen()->geometry());
    window.showFullScreen();
    app.WaitForFrame();
    std::printf("%.3f\n", clock.nsecsElapsed() / 1e6);
    return 0;
  }
  Application.Initialize();
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
  app.watched = Form1;
  Form1->Show();  // what the message loop does first
  app.WaitForFrame();
  std::printf("%.3f\n", clock.nsecsElapsed() / 1e6);
  Application.DestroyForms();
  return 0;
}

struct Figures {
  double median, worst;
};

template <class F>
Figures Measure(int runs, F&& once) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    once();
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  return {Median(times), *std::max_element(times.begin(), times.end())};
}

// Counts the paints of one control, to show that each measured run really drew the scene.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

void FullScene(FrameWatchApplication& app) {
  Form2->LikedCount = Form2->IndifferentCount = Form2->DislikedCount = 40;
  app.watched = Form2;
  Form2->Show();
  Form2->setGeometry(0, 0, 1920, 1080);
  app.WaitForFrame();
  PaintCounter background;
  Form2->Image1->installEventFilter(&background);
  const int runs = 300;
  double cpu = CpuMs();
  const Figures f = Measure(runs, [&] {
    Form2->ArrangeScene();
    Form2->repaint();  // paints and flushes before returning
  });
  cpu = (CpuMs() - cpu) / runs;
  std::printf(
      "ArrangeScene 40/40/40 at 1920x1080 with repaint: median %.3f ms, worst %.3f ms,"
      " mean CPU %.3f ms; background painted in %d of %d runs (target <= 5 ms)\n",
      f.median, f.worst, cpu, background.paints, runs);
  Form2->Image1->removeEventFilter(&background);
}

// Each run starts from templates left by an earlier, larger size, so the footprints crowd the
// bands the way the first arrangement after a resize does.
void Crowded(FrameWatchApplication& app, const char* name, QSize scene, QSize footprint) {
  Form2->setGeometry(QRect(QPoint(0, 0), scene));
  app.processEvents();
  int placed = 0;
  const Figures f = Measure(100, [&] {
    for (TImage* image : {Form2->Image2, Form2->Image3, Form2->Image4}) image->resize(footprint);
    Form2->ArrangeScene();
    placed = 0;
    for (const TMarks* marks : {&Form2->TopMarks, &Form2->MiddleMarks, &Form2->BottomMarks})
      for (int k = 1; k <= 40; ++k) placed += (*marks)[k] != nullptr;
  });
  std::printf(
      "crowded: %s, footprint %dx%d: %d of 120 placed; median %.3f ms, worst %.3f ms"
      " (target <= 20 ms)\n",
      name, footprint.width(), footprint.height(), placed, f.median, f.worst);
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  UseOffscreenScreen(1920, 1080);
  if (argc > 1 && QByteArray(argv[1]).startsWith("startup-"))
    return StartupChild(1, argv, QByteArray(argv[1]).mid(8), clock);

  const int runs = 15;
  const double bare = Median(ChildStartups(argv[0], "startup-bare", runs));
  const double label = Median(ChildStartups(argv[0], "startup-label", runs));
  const double mood = Median(ChildStartups(argv[0], "startup-moodscreen", runs));
  std::printf(
      "start-up to first frame: bare Qt window %.1f ms, with one label %.1f ms, moodscreen"
      " %.1f ms; ratio to bare %.2f (target <= 1.3), to the label window %.2f\n",
      bare, label, mood, bare > 0 ? mood / bare : 0.0, label > 0 ? mood / label : 0.0);

  int one = 1;
  FrameWatchApplication app(one, argv);
  Application.Initialize();
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
  FullScene(app);
  Crowded(app, "320x240 after the design size", QSize(320, 240), QSize(41, 41));
  Crowded(app, "320x240 after 1920x1080", QSize(320, 240), QSize(77, 60));
  Crowded(app, "1920x130, bands one template high", QSize(1920, 130), QSize(41, 41));
  Crowded(app, "3840x200 after 3840x2160", QSize(3840, 200), QSize(154, 121));
  Crowded(app, "30x30, smaller than a template", QSize(30, 30), QSize(41, 41));
  Application.DestroyForms();
  return 0;
}
