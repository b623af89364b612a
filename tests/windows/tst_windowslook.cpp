// The parts Windows' own style draws, as they reach the screen (the desktop's pixels, not Qt's
// picture of a widget), at the system's scale (wine-run's VM_WINE_LOGPIXELS): a tooltip in the
// designed pale yellow with black text, and the "Размеры шрифта" group box's frame whole.
#include <QCursor>
#include <QDir>
#include <QScreen>
#include <QToolTip>

#include "vote_fixture.h"

using namespace votetest;

namespace {

const QRgb kFace = qRgb(239, 239, 239);

// The screen as shown, in its device pixels.
QImage Screen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
      QImage::Format_RGB32);
}

// `widget`'s place on the screen in device pixels.
QRect DeviceRect(const QWidget* widget, qreal scale) {
  const QRectF logical(widget->mapToGlobal(QPoint(0, 0)), QSizeF(widget->size()));
  return QRectF(logical.topLeft() * scale, logical.size() * scale).toAlignedRect();
}

QWidget* ShownTip() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->inherits("QTipLabel") && window->isVisible()) return window;
  return nullptr;
}

// The share of the pixels of `area` in `image` that are `colour`, and the darkest one's lightness.
struct Look {
  double share = 0;
  int darkest = 255;
};
Look LookOf(const QImage& image, const QRect& area, QRgb colour) {
  Look look;
  int same = 0, all = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      same += pixel == colour;
      ++all;
      look.darkest = std::min(look.darkest, qGray(pixel));
    }
  look.share = all ? double(same) / all : 0;
  return look;
}

// Whether the row (or column) `at` of `image` is a frame's line from `from` to `to`: none of it
// the window's face.
bool Line(const QImage& image, bool row, int at, int from, int to) {
  for (int i = from; i <= to; ++i)
    if (image.pixel(row ? i : at, row ? at : i) == kFace) return false;
  return true;
}

// A frame's line near the edge `edge` (a row or a column), within eight device pixels either side:
// Wine may put a window's client area a few pixels from where Qt has it.
bool LineNear(const QImage& image, bool row, int edge, int from, int to) {
  for (int at = edge - 8; at <= edge + 8; ++at)
    if (at >= 0 && at < (row ? image.height() : image.width()) && Line(image, row, at, from, to))
      return true;
  return false;
}

// What was seen, for a failure's reader.
void Keep(const QImage& seen, const char* name) {
  seen.save(QDir::temp().filePath(QString::fromLatin1(name)));
}

}  // namespace

class TestWindowsLook : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    StartVote();
    scale_ = Form1->devicePixelRatioF();
    const int dpi = qEnvironmentVariableIntValue("VM_WINE_LOGPIXELS");
    QCOMPARE(scale_, dpi ? dpi / 96.0 : 1.0);
  }
  void cleanup() { StopVote(); }

  // Shown as the pointer rests on "?": pale yellow, black text, about 19:1.
  void tooltipIsPaleYellowWithBlackText() {
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCursor::setPos(Form1->SpeedButton3->mapToGlobal(QPoint(12, 11)));
    QVERIFY(QTest::qWaitFor([] { return ShownTip() != nullptr; }, 10000));
    QWidget* tip = ShownTip();
    QCOMPARE(qobject_cast<QLabel*>(tip)->text(), Form1->SpeedButton3->toolTip());
    QImage shown;
    Look look;
    const auto drawn = [&] {
      shown = Screen();
      const QRect inside = DeviceRect(tip, scale_).adjusted(2, 2, -2, -2);
      look = LookOf(shown, inside, qRgb(255, 255, 220));
      return look.share > 0.5 && look.darkest < 40;
    };
    const bool asDesigned = QTest::qWaitFor(drawn, 5000);
    if (!asDesigned) Keep(shown.copy(DeviceRect(tip, scale_)), "tooltip.png");
    qInfo("scale %.2f: %.0f %% of the tooltip pale yellow, its darkest pixel %d", scale_,
          look.share * 100, look.darkest);
    QVERIFY2(
        asDesigned,
        "the tooltip is not pale yellow with black text (tooltip.png in the temporary folder)");
    QToolTip::hideText();
    QVERIFY(QTest::qWaitFor([] {
      const QWidgetList windows = QApplication::topLevelWidgets();
      return std::none_of(windows.begin(), windows.end(),
                          [](QWidget* window) { return window->inherits("QTipLabel"); });
    }));
  }

  // The settings' group box: its left, right and bottom lines on the screen, each one whole.
  void groupBoxFrameIsWhole() {
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    const QRect box = DeviceRect(Form2->GroupBox1, scale_);
    QImage shown;
    const auto whole = [&] {
      shown = Screen();
      const int top = box.top() + box.height() / 4, bottom = box.bottom() - 12;
      const int left = box.left() + 12, right = box.right() - 12;
      return LineNear(shown, false, box.left(), top, bottom) &&
             LineNear(shown, false, box.right(), top, bottom) &&
             LineNear(shown, true, box.bottom(), left, right);
    };
    const bool drawn = QTest::qWaitFor(whole, 5000);
    if (!drawn) Keep(shown.copy(box.adjusted(-4, -4, 4, 4)), "groupbox.png");
    QVERIFY2(drawn, "the group box's frame is not whole (groupbox.png in the temporary folder)");
  }

 private:
  qreal scale_ = 1;
};

QTEST_MAIN(TestWindowsLook)
#include "tst_windowslook.moc"
