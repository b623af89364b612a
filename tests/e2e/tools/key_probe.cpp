// A window that prints what Qt makes of each key pressed in it, as a program on this platform
// receives it: "active" once it has the keyboard, then for each key press its native scan code
// and Qt key (hexadecimal) on a line of its own. For checking which keyboard layout the display
// server gives its clients.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRasterWindow>
#include <cstdio>

namespace {
class Probe : public QRasterWindow {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkCyan);
  }
  void focusInEvent(QFocusEvent*) override { Say("active"); }
  void keyPressEvent(QKeyEvent* event) override {
    Say(QString::asprintf("key %u %x", event->nativeScanCode(), unsigned(event->key())));
  }

 private:
  static void Say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
  }
};
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  Probe probe;
  probe.setTitle("key probe");
  probe.resize(200, 100);
  probe.show();
  return application.exec();
}
