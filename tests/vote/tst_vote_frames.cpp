// What the tally console's windows draw, pixel for pixel, against the frames recorded in
// vote_frames/ (see frames.h): fresh, after votes, larger, and the two other windows.

#include "frames.h"
#include "vote_fixture.h"

using namespace votetest;

class TestVoteFrames : public QObject {
  Q_OBJECT
 private:
  FrameBook book_{QStringLiteral(VM_TEST_DATA "/vote_frames")};

  static void Vote(int slot, int times) {
    for (int i = 0; i < times; ++i) QTest::mouseClick(Form1->AnswerButtons[slot], Qt::LeftButton);
  }

 private slots:
  void init() { StartVote(); }
  void cleanup() { StopVote(); }

  void tallyWindow() {
    CHECK_FRAME(book_, "tally-fresh", Form1);
    Vote(1, 3);
    Vote(2, 5);
    CHECK_FRAME(book_, "tally-votes", Form1);
    // The answer under the pointer and a pressed button look different from the others.
    QTest::mouseMove(Form1->AnswerButtons[1]);
    QTest::mousePress(Form1->AnswerButtons[2], Qt::LeftButton);
    CHECK_FRAME(book_, "tally-pressed", Form1);
    QTest::mouseRelease(Form1->AnswerButtons[2], Qt::LeftButton);
    CHECK_FRAME(book_, "tally-released", Form1);
    Form1->resize(1024, 768);
    CHECK_FRAME(book_, "tally-1024", Form1);
    Form1->resize(1920, 1080);
    Vote(1, 40);
    CHECK_FRAME(book_, "tally-1920", Form1);
  }

  void tenAnswers() {
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    CHECK_FRAME(book_, "settings", Form2);
    Form2->Edit1->SetText(QStringLiteral("Какой из десяти?"));
    for (int i = 0; i < 8; ++i) QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
    CHECK_FRAME(book_, "settings-ten", Form2);
    for (int slot = 1; slot <= 10; ++slot) Vote(slot, slot * 7 % 11);
    CHECK_FRAME(book_, "tally-ten", Form1);
  }

  void correctionDialog() {
    Form3->Edit1->SetText(QStringLiteral("12"));
    Form3->SetCaption(QStringLiteral("правка значения: \"Да\""));
    Form3->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    CHECK_FRAME(book_, "correction", Form3);
    Form3->hide();
  }
};

QTEST_MAIN(TestVoteFrames)
#include "tst_vote_frames.moc"
