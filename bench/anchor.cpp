// The anchors the programs are measured against on a real X server: bare Qt windows that do
// the least a window of the same kind must do.
//   text FAMILY    a window at the tally window's design size painting one line of Cyrillic text
//   screen FAMILY  the same line on a frameless window over the whole screen
//   refill         a frameless window over the whole screen that refills itself once per click
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <cstring>

namespace {

class Anchor : public QWidget {
 public:
  Anchor(const char* family, bool refill) : refill_(refill) {
    if (family) font_ = QFont(QString::fromUtf8(family));
    font_.setPixelSize(19);
  }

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

 private:
  QFont font_;
  bool refill_;
  bool dark_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  const char* mode = argc > 1 ? argv[1] : "text";
  const char* family = argc > 2 ? argv[2] : nullptr;
  Anchor window(family, std::strcmp(mode, "refill") == 0);
  if (std::strcmp(mode, "text") == 0) {
    window.setGeometry(188, 116, 688, 453);
  } else {
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(window.screen()->geometry());
  }
  window.show();
  return app.exec();
}
