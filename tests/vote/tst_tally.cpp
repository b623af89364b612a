// The tally window: answer buttons, votes, the chart rebuilt from the answers, the correction
// dialog and the close confirmation.
#include "vote_fixture.h"

#include "handlererrors.h"
#include "settle.h"
#include "sysutils.h"

using namespace votetest;

class TestTally : public QObject {
  Q_OBJECT
 private slots:
  // Runs before each data row too, so a test can write straight into Answers or the grid without
  // affecting the next row.
  void init() { StartVote(); }
  void cleanup() { StopVote(); }

  void startsWithTwoAnswersAndAChartOfTwoBars() {
    QCOMPARE(AnswerCount(), 2);
    QCOMPARE(Form1->windowTitle(), QString("Голосование по вопросу:"));
    QCOMPARE(Form1->Panel1->width(), 688);
    QCOMPARE(Form1->Answers[1].Caption, QString("Нет"));
    QCOMPARE(Form1->Answers[2].Caption, QString("Да"));
    for (int i = 1; i <= 10; ++i) QCOMPARE(Form1->Answers[i].Votes, 0);

    // Answers and AnswerButtons are indexed from 1 to 10, while the series counts its bars from 0:
    // button 2 belongs to bar 1.
    TSpeedButton* no = Form1->AnswerButtons[1];
    TSpeedButton* yes = Form1->AnswerButtons[2];
    QCOMPARE(no->objectName(), QString("Button1"));
    QCOMPARE(no->Caption(), QString("Нет"));
    QCOMPARE(yes->Caption(), QString("Да"));
    QCOMPARE(no->geometry(), QRect(1, 29, 344, 57));
    // Two answers share the 688 wide panel: 688 / 2 = 344 each, the first at x 1 and the second at
    // 1 + 344 = 345.
    QCOMPARE(yes->geometry(), QRect(345, 29, 344, 57));
    QCOMPARE(yes->FontSize(), 16);
    QVERIFY(yes->font().bold());
    QVERIFY(no->isVisible() && yes->isVisible());
    for (int i = 3; i <= 10; ++i) QVERIFY(!Form1->AnswerButtons[i]->isVisible());
    QVERIFY(!Form1->SpeedButton1->isVisible());
    // Each button carries its own answer number in Tag, hidden ones included.
    for (int i = 1; i <= 10; ++i) QCOMPARE(Form1->AnswerButtons[i]->Tag, i);

    TBarSeries* series = OnlySeries();
    QVERIFY(series);
    QCOMPARE(series->Count(), 2);
    QCOMPARE(series->Label(0), QString("Нет: 0"));
    QCOMPARE(series->Label(1), QString("Да: 0"));
    QCOMPARE(series->Color(0), TColor(0x0000FF));
    QCOMPARE(series->Color(1), TColor(0x0080FF));
    // The marks start at 30 and the legend at 16, so the starting mark size is not the 16 that an
    // unreadable size falls back to.
    QCOMPARE(series->MarksFontSize(), 30);
    QCOMPARE(Form1->Chart1->LegendFontSize(), 16);
    QVERIFY(!Form2->isVisible());
    QVERIFY(!Form3->isVisible());
  }

  void eachClickCountsOneVoteAndRebuildsTheChart() {
    TSpeedButton* yes = Form1->AnswerButtons[2];
    const QRect before = yes->geometry();
    for (int i = 0; i < 3; ++i) QTest::mouseClick(yes, Qt::LeftButton);
    QCOMPARE(Form1->Answers[2].Votes, 3);
    QCOMPARE(Form1->Answers[1].Votes, 0);
    QCOMPARE(OnlySeries()->Value(1), 3.0);
    QCOMPARE(OnlySeries()->Label(1), QString("Да: 3"));
    // The rebuild after a vote must leave the buttons where they are, or a second click at the
    // same spot could hit another answer.
    QCOMPARE(yes->geometry(), before);
  }

  // The chart repaints only what a change moved: the screen must still show what a full
  // repaint would.
  void theScreenMatchesAFullRepaintAfterChanges() {
    // Compares the pixels now on the screen with a complete fresh rendering of the window. A
    // region the chart failed to repaint shows up as a difference between the two.
    auto screenMatches = [] {
      // Without this wait the screen could still show the state before the last change, and the
      // comparison would fail for that reason alone.
      if (!testwait::WaitForPaints(Form1)) {
        qWarning("the tally window still had paints pending after 5 s");
        return false;
      }
      const QImage shown = Form1->screen()
                               ->grabWindow(Form1->winId())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
      // grab() draws the whole window again, whatever was marked as changed. Both images are
      // converted to one format because QImage never compares equal across different formats.
      const QImage full = Form1->grab().toImage().convertToFormat(QImage::Format_RGB32);
      return shown.size() == full.size() && shown == full;
    };
    QVERIFY(screenMatches());
    for (int i = 0; i < 7; ++i) {
      // The index alternates between 1 and 2, so seven clicks leave 4 votes on the first answer
      // and 3 on the second.
      QTest::mouseClick(Form1->AnswerButtons[i % 2 + 1], Qt::LeftButton);
      QVERIFY2(screenMatches(), qPrintable(QString("after vote %1").arg(i + 1)));
    }
    // Votes on the largest count rescale the axis: its grid lines and labels move under the bars
    // while the bar itself stays; the steps between ticks grow from 1 to 2 and to 5.
    for (int i = 0; i < 24; ++i) {
      // These 24 votes raise the first answer from 4 to 28 while the second stays at 3, so the
      // first bar remains the largest throughout.
      QTest::mouseClick(Form1->AnswerButtons[1], Qt::LeftButton);
      QVERIFY2(screenMatches(), qPrintable(QString("after vote %1 on the largest").arg(i + 1)));
    }
    // A held button is drawn sunken on the screen too, and raised again after its release.
    QTest::mousePress(Form1->AnswerButtons[2], Qt::LeftButton);
    QVERIFY2(screenMatches(), "while a button is held");
    QTest::mouseRelease(Form1->AnswerButtons[2], Qt::LeftButton);
    QVERIFY2(screenMatches(), "after the release");
    // A count written directly does not reach the chart by itself, hence the explicit rebuild. The
    // negative value covers a bar that has no height above zero.
    Form1->Answers[1].Votes = -5;
    Form1->RebuildChart();
    QVERIFY(screenMatches());
    Form2->CheckBox1->SetChecked(false);
    QVERIFY(screenMatches());
    // SetCell raises no event either; the new colour is picked up from the grid when the chart is
    // rebuilt.
    Form2->StringGrid1->SetCell(1, 2, "16711680");
    Form1->RebuildChart();
    QVERIFY(screenMatches());
  }

  // Adding 1 to 2147483647 would overflow an int, so a vote on that count must leave it unchanged
  // instead of wrapping to a negative number.
  void aVoteOnTheLargestCountStaysThere() {
    Form1->Answers[1].Votes = 2147483647;
    QTest::mouseClick(Form1->AnswerButtons[1], Qt::LeftButton);
    QCOMPARE(Form1->Answers[1].Votes, 2147483647);
    QCOMPARE(OnlySeries()->Label(0), QString("Нет: 2147483647"));
  }

  // The old series must be gone when the click returns, not at some later event loop pass.
  // Counting the chart's child objects also catches a series that left the list but was never
  // deleted.
  void aReplacedSeriesIsReleasedAtOnce() {
    QPointer<TBarSeries> first = OnlySeries();
    QTest::mouseClick(Form1->AnswerButtons[1], Qt::LeftButton);
    QVERIFY(first.isNull());
    QCOMPARE(Form1->Chart1->SeriesList().size(), 1);
    QCOMPARE(Form1->Chart1->findChildren<TBarSeries*>().size(), 1);
  }

  void buttonWidthsFollowThePanel_data() {
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("lefts");
    QTest::newRow("688 wide, two answers") << 688 << 2 << 344 << QList<int>{1, 345};
    // Width is the panel width divided by the answers, rounded down, and button i starts at 1 + (i
    // - 1) * width. 688 / 3 gives 229, so the lefts are 1, 1 + 229 = 230 and 1 + 458 = 459.
    QTest::newRow("688 wide, three answers truncate") << 688 << 3 << 229 << QList<int>{1, 230, 459};
    QTest::newRow("1000 wide, three answers") << 1000 << 3 << 333 << QList<int>{1, 334, 667};
    QTest::newRow("one answer takes the panel") << 688 << 1 << 688 << QList<int>{1};
    QTest::newRow("ten answers") << 688 << 10 << 68
                                 << QList<int>{1, 69, 137, 205, 273, 341, 409, 477, 545, 613};
    // 2 / 3 rounds down to 0, so all three buttons stand at x 1 with no width and still count as
    // visible.
    QTest::newRow("narrower than the answers gives width 0") << 2 << 3 << 0 << QList<int>{1, 1, 1};
  }
  void buttonWidthsFollowThePanel() {
    QFETCH(int, clientWidth);
    QFETCH(int, answers);
    QFETCH(int, width);
    QFETCH(QList<int>, lefts);
    while (AnswerCount() < answers) QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
    while (AnswerCount() > answers) QTest::mouseClick(Form2->SpeedButton2, Qt::LeftButton);
    // With its normal minimum size the window would refuse to shrink to the 2 pixel row.
    Form1->setMinimumSize(0, 0);
    Form1->resize(clientWidth, 453);
    QCOMPARE(Form1->Panel1->width(), clientWidth);
    for (int i = 1; i <= answers; ++i) {
      QCOMPARE(Form1->AnswerButtons[i]->width(), width);
      QCOMPARE(Form1->AnswerButtons[i]->x(), lefts[i - 1]);
      QCOMPARE(Form1->AnswerButtons[i]->y(), 29);
      QVERIFY(Form1->AnswerButtons[i]->isVisibleTo(Form1));
    }
    for (int i = answers + 1; i <= 10; ++i) QVERIFY(!Form1->AnswerButtons[i]->isVisibleTo(Form1));
  }

  void correctionDialogSetsTheCount_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("expected");
    QTest::newRow("OK with 12") << "12" << true << 12;
    QTest::newRow("OK with letters gives 0") << "abc" << true << 0;
    QTest::newRow("OK with -5 stores it") << "-5" << true << -5;
    // The typed text is not trimmed, so "7 " is no number and gives 0, while "$10" is read as
    // hexadecimal 16. A negative count is stored without being clamped.
    QTest::newRow("OK with trailing blank gives 0") << "7 " << true << 0;
    QTest::newRow("OK with hex") << "$10" << true << 16;
    QTest::newRow("close box leaves the count") << "99" << false << 4;
  }
  void correctionDialogSetsTheCount() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(int, expected);
    Form1->Answers[2].Votes = 4;
    // The votes were set directly, so the chart needs a rebuild before BarCentre can find the bar
    // for 4 votes.
    Form1->RebuildChart();
    QPointer<TBarSeries> before = OnlySeries();
    QString prefilled;
    // This runs while Form3 is modal, inside the mouse press below; the press returns only after
    // the dialog has closed. Selecting the old text makes the typed characters replace the 4
    // instead of following it.
    ModalAnswer answer([&](QWidget* modal) {
      QCOMPARE(modal, static_cast<QWidget*>(Form3));
      prefilled = Form3->Edit1->Text();
      Form3->Edit1->selectAll();
      QTest::keyClicks(Form3->Edit1, typed);
      if (ok)
        QTest::mouseClick(Form3->BitBtn1, Qt::LeftButton);
      else
        Form3->close();
    });
    QTest::mousePress(Form1->Chart1, Qt::LeftButton, {}, BarCentre(1));
    // BarCentre is evaluated again here, after the chart has been rebuilt with the new count.
    QTest::mouseRelease(Form1->Chart1, Qt::LeftButton, {}, BarCentre(1));
    QVERIFY(answer.opened);
    QCOMPARE(answer.title, QString("правка значения: \"Да\""));
    QCOMPARE(prefilled, QString("4"));
    QCOMPARE(Form1->Answers[2].Votes, expected);
    QCOMPARE(Form1->Answers[1].Votes, 0);
    QVERIFY(before.isNull());  // rebuilt whatever the answer
    QCOMPARE(OnlySeries()->Value(1), double(expected));
    QCOMPARE(OnlySeries()->Label(1), "Да: " + IntToStr(expected));
    QVERIFY(!Form3->isVisible());
  }

  void anyMouseButtonOnABarOpensTheDialog() {
    ModalAnswer answer([](QWidget*) { Form3->close(); });
    QTest::mousePress(Form1->Chart1, Qt::RightButton, {}, BarCentre(0));
    QTest::mouseRelease(Form1->Chart1, Qt::RightButton, {}, BarCentre(0));
    QVERIFY(answer.opened);
    QCOMPARE(answer.title, QString("правка значения: \"Нет\""));
  }

  void questionButtonShowsSettingsAndBringsThemToFront() {
    QTest::mouseClick(Form1->SpeedButton3, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(Form2->StringGrid1->Cell(0, 0), QString("Надпись на кнопке"));
    // Brings the tally window to the front first, so that the second click has to raise a settings
    // window that is already visible.
    Form1->activateWindow();
    QTest::mouseClick(Form1->SpeedButton3, Qt::LeftButton);
    QVERIFY(Form2->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Form2));
  }

  void closeAsksAndOnlyYesCloses_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("closes");
    QTest::newRow("No keeps the window") << "&No" << false;
    QTest::newRow("Yes closes it") << "&Yes" << true;
  }
  void closeAsksAndOnlyYesCloses() {
    QFETCH(QString, button);
    QFETCH(bool, closes);
    Form1->Answers[1].Votes = 7;
    QString text;
    QString defaultButton;  // its caption: the button goes with the box
    // What the test needs is copied out here, as the box no longer exists once close() returns.
    // Yes is the default button, but Escape has to mean No, so dismissing the question never ends
    // the program.
    ModalAnswer answer([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      text = box->text();
      defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
      QCOMPARE(box->icon(), QMessageBox::NoIcon);
      QCOMPARE(box->escapeButton()->text(), QString("&No"));
      ClickMessageButton(modal, button);
    });
    Form1->close();
    QVERIFY(answer.opened);
    QCOMPARE(text, QString("Закрыть программу?"));
    QCOMPARE(answer.title, ApplicationTitle());
    QCOMPARE(defaultButton, QString("&Yes"));
    QCOMPARE(Form1->isVisible(), !closes);
    QCOMPARE(Form1->Answers[1].Votes, 7);
  }

  // Presses the real key, where the test above only reads which button the box assigns to Escape.
  void escapeInTheConfirmationKeepsTheWindow() {
    ModalAnswer answer([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    Form1->close();
    QVERIFY(answer.opened);
    QVERIFY(Form1->isVisible());
  }

  // Blanks and tabs around a caption are cut for the button, the bar label and the dialog title
  // alike, and a caption of blanks only becomes empty. Both refresh calls are needed: one updates
  // the buttons, the other the chart.
  void blankCaptionsAreTrimmedEverywhere() {
    Form2->StringGrid1->SetCell(0, 2, QString("  Может быть \t"));
    Form2->StringGrid1->SetCell(0, 1, QString("   "));
    Form1->ArrangeAnswerButtons();
    Form1->RebuildChart();
    QCOMPARE(Form1->AnswerButtons[2]->Caption(), QString("Может быть"));
    QCOMPARE(Form1->AnswerButtons[1]->Caption(), QString());
    QCOMPARE(OnlySeries()->Label(1), QString("Может быть: 0"));
    ModalAnswer answer([](QWidget*) { Form3->close(); });
    QTest::mousePress(Form1->Chart1, Qt::LeftButton, {}, BarCentre(1));
    QCOMPARE(answer.title, QString("правка значения: \"Может быть\""));
  }

  void extremeFontSizesAreDrawnWithoutHarm_data() {
    QTest::addColumn<QString>("size");
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-40";
    QTest::newRow("largest") << "2147483647";
    // The two largest rows are the limits of a 32-bit int, so they still parse as numbers and do
    // not fall back to a default.
    QTest::newRow("smallest") << "-2147483648";
  }
  // The sizes are stored exactly as typed, even zero and negative ones, so the drawing code has to
  // cope with them. The grab forces everything to be painted, and the label's height must stay
  // within 2000 even for a size of 2147483647.
  void extremeFontSizesAreDrawnWithoutHarm() {
    QFETCH(QString, size);
    for (TEdit* edit : {Form2->Edit2, Form2->Edit3, Form2->Edit4, Form2->Edit5})
      edit->SetText(size);
    const int value = StrToIntDef(size, 0);
    QCOMPARE(Form1->AnswerButtons[1]->FontSize(), value);
    QCOMPARE(OnlySeries()->MarksFontSize(), value);
    QCOMPARE(Form1->Chart1->LegendFontSize(), value);
    QCOMPARE(Form1->Label1->FontSize(), value);
    // Gives the label some text, so that the extreme size is really used for measuring and
    // drawing.
    Form2->Edit1->SetText("Вопрос?");
    QVERIFY(!Form1->grab().isNull());
    QVERIFY(Form1->Label1->height() <= 2000);
  }
};

QTEST_MAIN(TestTally)
#include "tst_tally.moc"
