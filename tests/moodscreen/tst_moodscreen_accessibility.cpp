// What a screen reader finds on the entry screen and the result scene: a name for every control.
#include <QAccessible>
#include <QtTest>

#include "accessible.h"
#include "handlererrors.h"
#include "screenreader.h"

#include "Unit1.h"
#include "Unit2.h"
#include "moodscreen_fixture.h"

using namespace moodtest;

namespace {
QAccessibleInterface* Face(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}
}  // namespace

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

  // Shown, the scene says its result; the bars carry it, the markers (which only repeat the
  // counts) are not there for a screen reader, nor are the hidden templates.
  void sceneSaysItsResult() {
    CHECKED(StartMoodscreen());
    ScreenReader reader;
    Type(Form1->Edit1, "12");
    Type(Form1->Edit2, "5");
    Type(Form1->Edit3, "3");
    QTest::keyClick(Form1->Edit3, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    const QString result = "Понравилось: 12, 60%. Безразлично: 5, 25%. Не понравилось: 3, 15%.";
    QVERIFY(QTest::qWaitFor([&] {
      for (const Announcement& a : Announcements(reader))
        if (a.text == result && a.window == Form2) return true;
      return false;
    }));
    QCOMPARE(Face(Form2->Shape1)->text(QAccessible::Name), QString("Понравилось: 12, 60%"));
    QCOMPARE(Face(Form2->Shape2)->text(QAccessible::Name), QString("Безразлично: 5, 25%"));
    QCOMPARE(Face(Form2->Shape3)->text(QAccessible::Name), QString("Не понравилось: 3, 15%"));

    QAccessibleInterface* scene = Face(Form2);
    QStringList names;
    for (int i = 0; i < scene->childCount(); ++i) {
      names << scene->child(i)->text(QAccessible::Name);
      QCOMPARE(scene->indexOfChild(scene->child(i)), i);
    }
    QVERIFY2(!names.join('|').contains("Голос:"), qPrintable(names.join('|')));
    QVERIFY(names.contains("Понравилось: 12, 60%"));
    QVERIFY(IsDecorative(Form2->TopMarks[12]));
    QCOMPARE(scene->indexOfChild(Face(Form2->TopMarks[1])), -1);

    // Esc still leaves the scene when the X has the focus.
    QTest::keyClick(Form2, Qt::Key_Tab);
    QVERIFY(Form2->SpeedButton1->hasFocus());
    QTest::keyClick(Form2->SpeedButton1, Qt::Key_Escape);
    QVERIFY(!Form2->isVisible());
  }

  // The shares said add up to 100 % as the copied text's do, where each rounded alone would say
  // 99 % or 101 % in all; a whole percent is said without its tenth.
  void spokenSharesAddUpTo100_data() {
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QStringList>("bands");
    QTest::newRow("1 1 1") << QStringList{"1", "1", "1"}
                           << QStringList{"Понравилось: 1, 33.4%", "Безразлично: 1, 33.3%",
                                          "Не понравилось: 1, 33.3%"};
    QTest::newRow("2 2 3") << QStringList{"2", "2", "3"}
                           << QStringList{"Понравилось: 2, 28.6%", "Безразлично: 2, 28.6%",
                                          "Не понравилось: 3, 42.8%"};
    QTest::newRow("1 1 4") << QStringList{"1", "1", "4"}
                           << QStringList{"Понравилось: 1, 16.7%", "Безразлично: 1, 16.7%",
                                          "Не понравилось: 4, 66.6%"};
    QTest::newRow("0 0 0") << QStringList{"0", "0", "0"}
                           << QStringList{"Понравилось: 0, 0%", "Безразлично: 0, 0%",
                                          "Не понравилось: 0, 0%"};
  }
  void spokenSharesAddUpTo100() {
    QFETCH(QStringList, counts);
    QFETCH(QStringList, bands);
    const QString point = QLocale::system().decimalPoint();
    for (QString& band : bands) band.replace(u'.', point);
    CHECKED(StartMoodscreen());
    ScreenReader reader;
    Type(Form1->Edit1, counts[0]);
    Type(Form1->Edit2, counts[1]);
    Type(Form1->Edit3, counts[2]);
    QTest::keyClick(Form1->Edit3, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    const QString result = bands.join(". ") + u'.';
    QVERIFY2(QTest::qWaitFor([&] {
               for (const Announcement& a : Announcements(reader))
                 if (a.text == result && a.window == Form2) return true;
               return false;
             }),
             qPrintable(result));
    QCOMPARE(Face(Form2->Shape1)->text(QAccessible::Name), bands[0]);
    QCOMPARE(Face(Form2->Shape2)->text(QAccessible::Name), bands[1]);
    QCOMPARE(Face(Form2->Shape3)->text(QAccessible::Name), bands[2]);
  }
};

QTEST_MAIN(TestMoodscreenAccessibility)
#include "tst_moodscreen_accessibility.moc"
