// What a screen reader finds on the entry screen and the result scene: a name for every control.
#include <QAccessible>
#include <QtTest>

#include "handlererrors.h"

#include "Unit1.h"
#include "Unit2.h"
#include "moodscreen_fixture.h"

using namespace moodtest;

class TestMoodscreenAccessibility : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { StopMoodscreen(); }

  void everyControlHasAName() {
    CHECKED(StartMoodscreen());
    Form1->Edit1->SetText("3");
    QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    for (TForm* form : std::initializer_list<TForm*>{Form1, Form2}) {
      QStringList nameless;
      for (QWidget* child : form->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(form) || child->objectName().startsWith("qt_")) continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
          nameless << QString(child->metaObject()->className());
      }
      QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(", ")));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(Form1->Edit2)->text(QAccessible::Name),
             QString("Безразлично"));
    QCOMPARE(QAccessible::queryAccessibleInterface(Form2->TopMarks[1])->text(QAccessible::Name),
             QString("Голос: понравилось"));
    // Both windows are frames to a screen reader, named as the task bar names them: by the
    // program's title, since their captions are shown nowhere.
    for (TForm* form : std::initializer_list<TForm*>{Form1, Form2}) {
      QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form);
      QCOMPARE(window->role(), QAccessible::Window);
      QCOMPARE(window->text(QAccessible::Name), ApplicationTitle());
    }
  }
};

QTEST_MAIN(TestMoodscreenAccessibility)
#include "tst_moodscreen_accessibility.moc"
