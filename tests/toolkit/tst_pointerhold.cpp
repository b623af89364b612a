// The pointer hold around a burst of child showings. Where Qt asks the display server for the
// pointer's place at a child's showing, the child under the pointer gets an enter event: the
// enter events counted here are the questions asked.
#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <vector>

#include "pointerhold.h"
#include "workarounds.h"

namespace {
constexpr int kChildren = 40;

// Counts the enter events that reach `window`'s children.
class EnterCounter : public QObject {
 public:
  int enters = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Enter && watched->isWidgetType() &&
        !static_cast<QWidget*>(watched)->isWindow())
      ++enters;
    return false;
  }
};

// A shown window with the pointer inside it and hidden children under the pointer.
struct Scene {
  QWidget window;
  std::vector<QWidget*> children;
  QPushButton* button = new QPushButton(QStringLiteral("X"), &window);

  Scene() {
    window.resize(400, 300);
    button->setGeometry(300, 250, 60, 30);
    for (int k = 0; k < kChildren; ++k) {
      auto* child = new QWidget(&window);
      child->setGeometry(20 + k, 20 + k, 100, 100);
      child->hide();
      children.push_back(child);
    }
  }
  bool ShownWithPointerInside() {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    QCursor::setPos(window.mapToGlobal(QPoint(60, 60)));
    return QTest::qWaitFor([&] { return window.underMouse(); });
  }
  void ShowChildren() {
    for (QWidget* child : children) child->show();
  }
};

void SwitchOff(const QByteArray& names) {
  qputenv("VOTETOOLS_QT_WORKAROUNDS_OFF", names);
  ReadWorkaroundSwitches();
}
}  // namespace

class TestPointerHold : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { SwitchOff(""); }

  // Held, Qt asks nothing at a child's showing; without the hold it asks at each one, which
  // shows that the count sees the questions.
  void noQuestionPerChildShown_data() {
    QTest::addColumn<QByteArray>("off");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("questions");
    QTest::newRow("held") << QByteArray() << true << 0;
    QTest::newRow("switched off") << QByteArray("pointer-hold") << false << kChildren;
  }
  void noQuestionPerChildShown() {
    QFETCH(QByteArray, off);
    QFETCH(bool, held);
    QFETCH(int, questions);
    SwitchOff(off);
    Scene scene;
    QVERIFY(scene.ShownWithPointerInside());
    EnterCounter counter;
    qApp->installEventFilter(&counter);
    {
      const PointerHold hold(&scene.window);
      QCOMPARE(hold.Holder() != nullptr, held);
      scene.ShowChildren();
    }
    qApp->removeEventFilter(&counter);
    QCOMPARE(counter.enters, questions);
  }

  // The holder has no system window, so the display grabs nothing; it is let go at the end, and
  // the next click reaches the button under the pointer.
  void heldInsideTheProgramAndLetGo() {
    Scene scene;
    QVERIFY(scene.ShownWithPointerInside());
    const int windows = int(QGuiApplication::allWindows().size());
    {
      const PointerHold hold(&scene.window);
      QVERIFY(hold.Holder());
      QCOMPARE(QWidget::mouseGrabber(), hold.Holder());
      QVERIFY(!hold.Holder()->isVisible());
      QVERIFY(!hold.Holder()->windowHandle());
      QVERIFY(!hold.Holder()->testAttribute(Qt::WA_WState_Created));
      scene.ShowChildren();
      QCOMPARE(int(QGuiApplication::allWindows().size()), windows);
    }
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QSignalSpy clicked(scene.button, &QPushButton::clicked);
    QTest::mouseClick(scene.button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
  }

  // Nothing is held for a hidden window, nor where a widget holds the pointer already: that
  // widget keeps it, during and after.
  void holdsOnlyAShownWindowNobodyHolds() {
    Scene scene;
    {
      const PointerHold hold(&scene.window);
      QVERIFY(!hold.Holder());
      QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }
    QVERIFY(scene.ShownWithPointerInside());
    scene.button->grabMouse();
    {
      const PointerHold hold(&scene.window);
      QVERIFY(!hold.Holder());
      QCOMPARE(QWidget::mouseGrabber(), scene.button);
      scene.ShowChildren();
    }
    QCOMPARE(QWidget::mouseGrabber(), scene.button);
    scene.button->releaseMouse();
  }
};

QTEST_MAIN(TestPointerHold)
#include "tst_pointerhold.moc"
