// The anchors the programs are measured against on a real X server: bare Qt windows that do
// the least a window of the same kind must do.
//   text FAMILY    a window at the tally window's design size painting one line of Cyrillic text
//   screen FAMILY  the same line on a frameless window over the whole screen
//   refill         a frameless window over the whole screen that refills itself once per click
//   scene N        the screen line; Return shows a second frameless window over the whole screen
//                  with N small pictures at new places each time, Esc hides it again
// Like the programs, an anchor goes without a session bus where none is reachable instead of
// launching one. Built for Windows too, for the start-up under Wine (bench/wine_start.py).
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

class Anchor : public QWidget {
 public:
  Anchor(const char* family, bool refill) : refill_(refill) {
    if (family) font_ = QFont(QString::fromUtf8(family));
    font_.setPixelSize(19);
  }
  QWidget* scene = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (refill_) {
      painter.fillRect(rect(), dark_ ? QColor(0x40, 0x60, 0x80) : QColor(0xC0, 0xDC, 0xC0));
      return;
    }
    painter.fillRect(rect(), palette().window());
    painter.setFont(font_);
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("Результаты голосования"));
  }
  void mousePressEvent(QMouseEvent*) override {
    dark_ = !dark_;
    update();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (scene && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
      scene->show();
      scene->activateWindow();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  QFont font_;
  bool refill_;
  bool dark_ = false;
};

// N pictures of 41 x 41 pixels, placed anew at each showing.
class Scene : public QWidget {
 public:
  Scene(QWidget* entry, int pictures) : entry_(entry) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QImage image(41, 41, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(6 * x, 6 * y, 128));
    picture_ = QPixmap::fromImage(image);
    for (int i = 0; i < pictures; ++i) {
      auto* label = new QLabel(this);
      label->setPixmap(picture_);
      label->resize(picture_.size());
      labels_.push_back(label);
    }
  }

 protected:
  void showEvent(QShowEvent*) override {
    for (QLabel* label : labels_)
      label->move(random_.bounded(std::max(1, width() - 41)),
                  random_.bounded(std::max(1, height() - 41)));
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      hide();
      entry_->activateWindow();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  QWidget* entry_;
  QPixmap picture_;
  std::vector<QLabel*> labels_;
  QRandomGenerator random_{7};
};

void SkipBusLaunch() {
#ifndef _WIN32  // Windows has no session bus
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat socket {};
  if (runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &socket) == 0 &&
      S_ISSOCK(socket.st_mode))
    return;
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  SkipBusLaunch();
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  const char* mode = argc > 1 ? argv[1] : "text";
  const bool scene = std::strcmp(mode, "scene") == 0;
  // The entry screen of the scene anchor draws its line in the entry screen's face.
  const char* family = scene ? "Liberation Serif" : argc > 2 ? argv[2] : nullptr;
  Anchor window(family, std::strcmp(mode, "refill") == 0);
  if (std::strcmp(mode, "text") == 0) {
    window.setGeometry(188, 116, 688, 453);
  } else {
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(window.screen()->geometry());
  }
  Scene* shown = nullptr;
  if (scene) {
    shown = new Scene(&window, argc > 2 ? std::atoi(argv[2]) : 120);
    shown->setGeometry(window.screen()->geometry());
    window.scene = shown;
  }
  window.show();
  const int result = app.exec();
  delete shown;
  return result;
}
