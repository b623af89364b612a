#pragma once
// Shared by the benchmarks: an application that tells when a window's frame has been painted
// and flushed, CPU and wall clocks, memory readings, and the offscreen screen they run on.
#include <malloc.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {

inline double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline long RssKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  return -1;
}

inline long HeapInUseBytes() { return static_cast<long>(mallinfo2().uordblks); }

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Runs the benchmarks on the offscreen platform with a 1920 x 1080 screen unless told otherwise.
inline void UseOffscreenScreen(int width, int height) {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
  static QTemporaryFile config;
  if (!config.isOpen()) config.open();
  config.write(
      QStringLiteral("{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":%1,\"height\":%2,"
                     "\"logicalDpi\":96}],\"windowFrameMargins\":false}")
          .arg(width)
          .arg(height)
          .toUtf8());
  config.flush();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toUtf8());
}

// Notes when a frame of `watched` is complete: its paint has run and the event that carried it
// (expose or update request, which also flushes) has returned to the loop.
class FrameWatchApplication : public QApplication {
 public:
  using QApplication::QApplication;
  QWidget* watched = nullptr;
  bool framed = false;

  bool notify(QObject* receiver, QEvent* event) override {
    ++depth_;
    if (event->type() == QEvent::Paint && watched && receiver->isWidgetType() &&
        (receiver == watched || watched->isAncestorOf(static_cast<QWidget*>(receiver))))
      painted_ = true;
    const bool result = QApplication::notify(receiver, event);
    if (--depth_ == 0 && painted_) {
      painted_ = false;
      framed = true;
    }
    return result;
  }

  // Call before the action whose frame WaitForFrame then waits for.
  void Arm() { framed = false; }
  void WaitForFrame() {
    while (!framed) processEvents(QEventLoop::AllEvents);
  }

 private:
  int depth_ = 0;
  bool painted_ = false;
};

// Start-up: runs this executable again as `mode` `runs` times; each child prints its
// milliseconds from the top of main to its first complete frame.
inline std::vector<double> ChildStartups(const char* self, const QString& mode, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QProcess child;
    child.start(QString::fromLocal8Bit(self), {mode});
    child.waitForFinished(60000);
    bool ok = false;
    const double ms = QString::fromUtf8(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (ok) times.push_back(ms);
  }
  return times;
}

}  // namespace bench
