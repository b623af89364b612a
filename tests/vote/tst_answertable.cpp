// The answers and font sizes as the tally window reads them from the settings window's controls:
// the count held to the slots, trimmed captions, and the default for each text that is no number.
#include "answertable.h"
#include "vote_fixture.h"

using namespace votetest;

class TestAnswerTable : public QObject {
  Q_OBJECT
 private slots:
  void init() { StartVote(); }
  void cleanup() { StopVote(); }

  void countIsHeldToTheSlots_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("count");
    QTest::newRow("header only") << 1 << 1;
    QTest::newRow("one answer") << 2 << 1;
    QTest::newRow("two answers") << 3 << 2;
    QTest::newRow("every slot") << kMaxAnswers + 1 << kMaxAnswers;
    QTest::newRow("more rows than slots") << kMaxAnswers + 5 << kMaxAnswers;
  }
  void countIsHeldToTheSlots() {
    QFETCH(int, rows);
    QFETCH(int, count);
    Form2->StringGrid1->SetRowCount(rows);
    QCOMPARE(AnswerCount(*Form2), count);
  }

  void captionIsTrimmedAndColourDefaultsToRed_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("trimmed");
    QTest::addColumn<int>("drawn");
    QTest::newRow("as typed") << "Да"
                              << "33023"
                              << "Да" << 33023;
    QTest::newRow("blanks around") << " \tЗа \n"
                                   << "16711680"
                                   << "За" << 16711680;
    QTest::newRow("empty") << ""
                           << ""
                           << "" << 255;
    QTest::newRow("no number") << "x"
                               << "red"
                               << "x" << 255;
  }
  void captionIsTrimmedAndColourDefaultsToRed() {
    QFETCH(QString, caption);
    QFETCH(QString, colour);
    QFETCH(QString, trimmed);
    QFETCH(int, drawn);
    Form2->StringGrid1->SetCell(0, 2, caption);
    Form2->StringGrid1->SetCell(1, 2, colour);
    QCOMPARE(AnswerCaption(*Form2, 2), trimmed);
    QCOMPARE(AnswerColor(*Form2, 2), drawn);
  }

  // Only the question's size is trimmed; every other box takes its text as it stands.
  void fontSizesFallBackToTheirDefaults_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("marks");
    QTest::addColumn<int>("legend");
    QTest::addColumn<int>("question");
    QTest::newRow("40") << "40" << 40 << 40 << 40 << 40;
    QTest::newRow("letters") << "abc" << 24 << 16 << 16 << 24;
    QTest::newRow("empty") << "" << 24 << 16 << 16 << 24;
    QTest::newRow("blanks around") << " 12 " << 24 << 16 << 16 << 12;
  }
  void fontSizesFallBackToTheirDefaults() {
    QFETCH(QString, text);
    QFETCH(int, buttons);
    QFETCH(int, marks);
    QFETCH(int, legend);
    QFETCH(int, question);
    for (TEdit* edit : {Form2->Edit2, Form2->Edit3, Form2->Edit4, Form2->Edit5})
      edit->SetText(text);
    QCOMPARE(AnswerFontSize(*Form2), buttons);
    QCOMPARE(AnswerFontSize(text), buttons);
    QCOMPARE(MarkFontSize(*Form2), marks);
    QCOMPARE(LegendFontSize(*Form2), legend);
    QCOMPARE(QuestionFontSize(*Form2), question);
  }
};

QTEST_MAIN(TestAnswerTable)
#include "tst_answertable.moc"
