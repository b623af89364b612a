// What a screen reader finds in the tally console's windows: a name for every control, and the
// answers spoken with their counts.
#include <QAccessible>

#include "vote_fixture.h"

using namespace votetest;

namespace {
QString SpokenName(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(QAccessible::Name) : QString();
}

// Qt's own parts of a control (scroll bars, viewports) speak through the control.
bool IsQtInternal(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (w->objectName().startsWith(QStringLiteral("qt_"))) return true;
  return false;
}
}  // namespace

class TestAccessibility : public QObject {
  Q_OBJECT
 private slots:
  void init() { StartVote(); }
  void cleanup() { StopVote(); }

  void everyControlHasAName() {
    for (TForm* form : std::initializer_list<TForm*>{Form1, Form2, Form3}) {
      QStringList nameless;
      for (QWidget* child : form->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(form) || IsQtInternal(child)) continue;
        if (SpokenName(child).trimmed().isEmpty())
          nameless << child->objectName() + " (" + child->metaObject()->className() + ")";
      }
      QVERIFY2(nameless.isEmpty(), qPrintable(form->objectName() + " " + nameless.join(", ")));
    }
  }

  void answerButtonsSpeakTheirCaptionAndCount() {
    QTest::mouseClick(Form1->AnswerButtons[2], Qt::LeftButton);
    QTest::mouseClick(Form1->AnswerButtons[2], Qt::LeftButton);
    QCOMPARE(SpokenName(Form1->AnswerButtons[1]), QString("Нет, голосов: 0"));
    QCOMPARE(SpokenName(Form1->AnswerButtons[2]), QString("Да, голосов: 2"));
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(Form1->Chart1);
    QCOMPARE(chart->text(QAccessible::Name), QString("Результаты голосования"));
    QCOMPARE(chart->text(QAccessible::Description), QString("Нет, голосов: 0; Да, голосов: 2"));
  }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
