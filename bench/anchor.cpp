// The anchors the programs are measured against on a real X server: bare Qt windows that do
// the least a window of the same kind must do.
//   text FAMILY    a window at the tally window's design size painting one line of Cyrillic text
//   screen FAMILY  the same line on a frameless window over the whole screen
//   entry          moodscreen's entry screen: the same line over the entry screen's own JPEG,
//                  stretched to the screen by Qt's painter with smooth (bilinear) filtering in
//                  each paint, as the entry screen scales its background in each paint
//   refill         a frameless window over the whole screen that refills itself once per click
//   scene N L I D  the screen line; Return shows a second frameless window over the whole screen
//                  painting what the result scene shows: the scene's own background JPEG,
//                  smoothly stretched to the screen once ahead, three bars as wide as the
//                  shares of the counts L, I, D, and N small pictures at new places each time;
//                  Esc hides it again
// Like the programs, an anchor goes without a session bus where none is reachable instead of
// launching one. Built for Windows too, for the start-up under Wine (bench/wine_start.py).
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The scene the lightest way Qt draws it: one window without child widgets, its pictures scaled
// once before the first showing (the program prepares its pictures ahead too), each showing one
// paint of the background, the bars and the small pictures, placed anew before it is shown.
class Scene : public QWidget {
 public:
  Scene(QWidget* entry, const QRect& screen, int pictures, const int counts[3])
      : entry_(entry), places_(static_cast<size_t>(std::max(0, pictures))) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the background covers every pixel
    setGeometry(screen);
    const int W = screen.width(), H = screen.height();
    background_ =
        QPixmap::fromImage(QImage(QStringLiteral(":/anchor/scene-background.jpg"))
                               .scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The scene's markers are about a 25th of the screen wide and an 18th high.
    marker_ = QPixmap::fromImage(QImage(QStringLiteral(":/anchor/marker-liked.jpg"))
                                     .scaled(std::max(1, qRound(W / 24.97)),
                                             std::max(1, qRound(H / 17.9)), Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation));
    const long long total = 0LL + counts[0] + counts[1] + counts[2];
    for (int i = 0; i < 3; ++i) {
      const int width =
          total > 0 ? static_cast<int>(W * static_cast<long long>(counts[i]) / total) : 0;
      bars_[i] = QRect(1, i * (H / 3), width, H / 3);
    }
  }

  void Place() {
    const int right = std::max(1, width() - marker_.width());
    const int bottom = std::max(1, height() - marker_.height());
    for (QPoint& at : places_) at = QPoint(random_.bounded(right), random_.bounded(bottom));
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.drawPixmap(0, 0, background_);
    const QColor colors[3] = {Qt::green, Qt::yellow, Qt::red};
    for (int i = 0; i < 3; ++i)
      if (!bars_[i].isEmpty()) painter.fillRect(bars_[i], colors[i]);
    for (const QPoint& at : places_) painter.drawPixmap(at, marker_);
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
  QPixmap background_, marker_;
  QRect bars_[3];
  std::vector<QPoint> places_;
  QRandomGenerator random_{7};
};

class Anchor : public QWidget {
 public:
  Anchor(const char* family, bool refill) : refill_(refill) {
    if (family) font_ = QFont(QString::fromUtf8(family));
    font_.setPixelSize(19);
  }
  Scene* scene = nullptr;
  // Stretched over the window under the line.
  QImage background;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (refill_) {
      painter.fillRect(rect(), dark_ ? QColor(0x40, 0x60, 0x80) : QColor(0xC0, 0xDC, 0xC0));
      return;
    }
    if (!background.isNull()) {
      // Qt's lightest smooth stretch: the raster engine's bilinear fetch, on the painting thread.
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(rect(), background);
    } else {
      painter.fillRect(rect(), palette().window());
    }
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
      scene->Place();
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
  const bool entry = std::strcmp(mode, "entry") == 0;
  const char* family = scene || entry ? "Liberation Serif" : argc > 2 ? argv[2] : nullptr;
  Anchor window(family, std::strcmp(mode, "refill") == 0);
  if (entry) {
    window.setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers every pixel
    window.background = QImage(QStringLiteral(":/anchor/entry-background.jpg"));
  }
  if (std::strcmp(mode, "text") == 0) {
    window.setGeometry(188, 116, 688, 453);
  } else {
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(window.screen()->geometry());
  }
  Scene* shown = nullptr;
  if (scene) {
    auto number = [&](int i, int fallback) {
      return argc > i ? static_cast<int>(std::clamp(std::strtol(argv[i], nullptr, 10), 0L, 100000L))
                      : fallback;
    };
    const int counts[3] = {number(3, 40), number(4, 40), number(5, 40)};
    shown = new Scene(&window, window.screen()->geometry(), number(2, 120), counts);
    window.scene = shown;
    // A window that looks the same active and inactive is not repainted when the other window
    // takes the keyboard: the entry screen, covered by the scene, stays as it is.
    for (QWidget* each : {static_cast<QWidget*>(&window), static_cast<QWidget*>(shown)}) {
      QPalette palette = each->palette();
      for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setBrush(QPalette::Inactive, r, palette.brush(QPalette::Active, r));
      }
      each->setPalette(palette);
    }
  }
  window.show();
  const int result = app.exec();
  delete shown;
  return result;
}
