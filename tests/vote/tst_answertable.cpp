// The answers and font sizes as the tally window reads them from the settings window's controls:
// the count held to the slots, trimmed captions, and the default for each text that is no number.
#include <QAccessible>

#include "answertable.h"
#include "vote_fixture.h"

using namespace votetest;

// Writes row counts, captions, colours and sizes into the controls of Form2, then compares what
// the reading functions return with the values of the data row. A test with a _data partner runs
// once per row, and init and cleanup start and stop the windows around each run, so nothing one
// row wrote reaches the next. The last test follows the captions further, from the grid to the
// arranged buttons of Form1, their tooltips and their spoken names.
class TestAnswerTable : public QObject {
  Q_OBJECT
 private slots:
  void init() { StartVote(); }
  void cleanup() { StopVote(); }

  // The header takes one row, so the count is the rows less one, held between 1 and kMaxAnswers: 3
  // rows give 2, the header alone still gives 1, and kMaxAnswers + 5 rows give kMaxAnswers.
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
    // A colour that is no decimal number gives 255, the red of the test's name, while the caption
    // beside it is still read as typed.
    QTest::newRow("no number") << "x"
                               << "red"
                               << "x" << 255;
  }
  void captionIsTrimmedAndColourDefaultsToRed() {
    QFETCH(QString, caption);
    QFETCH(QString, colour);
    QFETCH(QString, trimmed);
    QFETCH(int, drawn);
    // Column 0 holds the caption and column 1 the colour; with the header in row 0, grid row 2
    // belongs to answer 2.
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
    // One text goes into all four boxes, so a single row shows which reader trims: " 12 " gives 12
    // for the question and the defaults 24, 16 and 16 for the others.
    for (TEdit* edit : {Form2->Edit2, Form2->Edit3, Form2->Edit4, Form2->Edit5})
      edit->SetText(text);
    QCOMPARE(AnswerFontSize(*Form2), buttons);
    QCOMPARE(AnswerFontSize(text), buttons);
    QCOMPARE(MarkFontSize(*Form2), marks);
    QCOMPARE(LegendFontSize(*Form2), legend);
    QCOMPARE(QuestionFontSize(*Form2), question);
  }

  // The expected start is the length of the longest beginning a caption shares with any other one.
  // "Скорее да" and "Скорее нет" share seven characters, the blank included, so both start at 7. A
  // caption that would have nothing left, because it equals another or begins it, starts at 0.
  void distinctStart_data() {
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<qsizetype>>("starts");
    QTest::newRow("nothing shared") << QStringList{"Нет", "Да"} << QList<qsizetype>{0, 0};
    QTest::newRow("a shared word")
        << QStringList{"Скорее да", "Скорее нет", "Нет"} << QList<qsizetype>{7, 7, 0};
    QTest::newRow("the longest share counts")
        << QStringList{"Очень да", "Очень нет", "Очень-очень"} << QList<qsizetype>{6, 6, 5};
    QTest::newRow("all of it begins another")
        << QStringList{"Да", "Да, конечно"} << QList<qsizetype>{0, 2};
    QTest::newRow("the same twice") << QStringList{"Да", "Да"} << QList<qsizetype>{0, 0};
    QTest::newRow("empty captions") << QStringList{"", "", "Да"} << QList<qsizetype>{0, 0, 0};
    // In UTF-16 both characters are surrogate pairs with the same first half. Counting code units
    // alone would give 1 and split the pair, so 0 is expected.
    QTest::newRow("a character stays whole")
        << QStringList{QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x81")}
        << QList<qsizetype>{0, 0};
  }
  void distinctStart() {
    QFETCH(QStringList, captions);
    QFETCH(QList<qsizetype>, starts);
    for (int i = 0; i < captions.size(); ++i) QCOMPARE(DistinctStart(captions, i), starts.at(i));
  }

  // At the design size nine answers leave each button too narrow for "Скорее да": cut, the
  // answers still differ on the buttons, each keeps the part that tells it apart, and the whole
  // caption is in the tooltip and the spoken name.
  void cutCaptionsStayDistinguishable() {
    const QStringList captions = {"Да",
                                  "Скорее да",
                                  "Скорее нет",
                                  "Нет",
                                  "Не знаю",
                                  "Затрудняюсь ответить",
                                  "Затрудняюсь сказать",
                                  "Другое",
                                  "Всё"};
    Form2->StringGrid1->SetRowCount(int(captions.size()) + 1);
    for (int i = 0; i < captions.size(); ++i) Form2->StringGrid1->SetCell(0, i + 1, captions[i]);
    // ShownCaption depends on the button's width, so the buttons are arranged for nine answers
    // before the shown texts are read.
    Form1->ArrangeAnswerButtons();
    Form1->RebuildChart();
    QStringList shown;
    // AnswerButtons counts from 1 and the list from 0, so shown[1] is the text on the button of
    // answer 2.
    for (int i = 1; i <= captions.size(); ++i) shown << Form1->AnswerButtons[i]->ShownCaption();
    QVERIFY2(shown[1] != captions[1], qPrintable(shown.join('|')));  // the design size cuts it
    // A set drops duplicates, so its size equals the number of captions only if no two buttons
    // show the same text.
    QVERIFY2(QSet<QString>(shown.begin(), shown.end()).size() == captions.size(),
             qPrintable(shown.join('|')));
    QVERIFY2(shown[1].contains("да") && shown[2].contains("не"), qPrintable(shown.join('|')));
    for (int i = 1; i <= captions.size(); ++i) {
      TSpeedButton* button = Form1->AnswerButtons[i];
      QVERIFY(button->toolTip().startsWith(captions[i - 1] + '\n'));
      QVERIFY(button->toolTip().contains(QString("клавиша %1").arg(i % 10)));
      QVERIFY(QAccessible::queryAccessibleInterface(button)
                  ->text(QAccessible::Name)
                  .startsWith(captions[i - 1] + ','));
    }
  }
};

QTEST_MAIN(TestAnswerTable)
#include "tst_answertable.moc"
