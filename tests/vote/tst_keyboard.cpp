// The tally console without a mouse: keys into the real windows count votes, take them back,
// present the chart, copy it and open the settings; the settings window and the dialogs answer
// Tab, Return, F2 and Esc.
#include <qpa/qwindowsysteminterface.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <unistd.h>
#include <QClipboard>
#include <QMimeData>
#include <fstream>

#include "vote_fixture.h"

#include "handlererrors.h"
#include "settle.h"
#include "sysutils.h"

using namespace votetest;

// Handed over below as the native virtual key, so the synthetic events carry the keysym beside
// Qt's own key code.
constexpr quint32 XK_2 = 0x32;  // the X keysym of the digit

namespace {
// Activation is a request the window system answers later, so the wait decides the result. Callers
// check it before sending keys, since focus follows the active window.
bool Activate(QWidget* window) {
  window->activateWindow();
  return WaitForActive(window);
}

// QTest::keyClick delivers to the widget it is given and does not look for the focus. Looking the
// focus up at every call lets a sequence follow it: after a Tab from OK to the edit, the next key
// goes to the edit. When the focus is in another window or nowhere, the key goes to the window
// itself.
void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  QTest::keyClick(target && target->window() == window ? target : window, key, modifiers);
}

// Slots run from 1 to 10 but the list from 0, so slot 2 is at index 1. Slots beyond the shown
// answers are included, which lets a test see a vote that landed on a hidden one.
QList<int> Counts() {
  QList<int> counts;
  for (int i = 1; i <= 10; ++i) counts << Form1->Answers[i].Votes;
  return counts;
}

// Goes through the settings window's own buttons, so everything that adding or removing an answer
// sets off happens too. Each loop ends only when the clicks reach n, so n must be a number of
// answers the window allows.
void SetAnswers(int n) {
  while (AnswerCount() < n) QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
  while (AnswerCount() > n) QTest::mouseClick(Form2->SpeedButton2, Qt::LeftButton);
}

// Opens the correction dialog on bar `index` with a real press and hands it to `answer`.
bool Correct(int index, std::function<void(QWidget*)> answer) {
  // Must exist before the press, because the dialog is opened and answered while the mouse events
  // below are being handled. `index` counts bars from 0: bar 1 belongs to Answers[2].
  ModalAnswer modal(std::move(answer));
  QTest::mousePress(Form1->Chart1, Qt::LeftButton, {}, BarCentre(index));
  QTest::mouseRelease(Form1->Chart1, Qt::LeftButton, {}, BarCentre(index));
  return modal.opened;
}

// QImage's comparison takes the pixel format into account, so two pictures are brought to one
// format before they are compared. RGB32 also leaves the alpha channel out of it.
QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }
}  // namespace

// Drives the tally window (Form1), the settings window (Form2) and the correction dialog (Form3)
// through their global pointers. Qt Test runs each slot as a test, once per row where a slot of
// the same name ending in _data supplies rows, with init and cleanup around every run, so counts
// and settings do not carry over. Modal dialogs hold up the call that opens them, so a ModalAnswer
// is set up first and its callback plays the user; the results are then checked after the call
// returns.
class TestKeyboard : public QObject {
  Q_OBJECT
 private slots:
  // Runs before every row. A failure here keeps the test function from running, so the tests may
  // rely on a started program with the tally window active.
  void init() {
    CHECKED(StartVote());
    QVERIFY(Activate(Form1));
  }
  // Runs also after a test that left early on a failed check, so the next one starts afresh.
  void cleanup() { StopVote(); }

  // ---- Tally window

  void digitKeysCountForShownAnswersOnly_data() {
    // The digit 0 stands for the tenth answer, which is why it counts with ten answers and not
    // with nine. The rows sit on both sides of each boundary: 2 and 3 with two answers, 9 and 0
    // with nine.
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("slot");  // 0: nothing counts
    QTest::newRow("1 counts for answer 1") << 2 << int(Qt::Key_1) << false << 1;
    QTest::newRow("2 counts for answer 2") << 2 << int(Qt::Key_2) << false << 2;
    QTest::newRow("keypad 2 counts for answer 2") << 2 << int(Qt::Key_2) << true << 2;
    QTest::newRow("3 with two answers does nothing") << 2 << int(Qt::Key_3) << false << 0;
    QTest::newRow("0 with two answers does nothing") << 2 << int(Qt::Key_0) << false << 0;
    QTest::newRow("9 with nine answers counts") << 9 << int(Qt::Key_9) << false << 9;
    QTest::newRow("0 with nine answers does nothing") << 9 << int(Qt::Key_0) << false << 0;
    QTest::newRow("0 counts for answer 10") << 10 << int(Qt::Key_0) << false << 10;
    QTest::newRow("keypad 0 counts for answer 10") << 10 << int(Qt::Key_0) << true << 10;
    QTest::newRow("keypad 5 with one answer does nothing") << 1 << int(Qt::Key_5) << true << 0;
  }
  void digitKeysCountForShownAnswersOnly() {
    QFETCH(int, answers);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, slot);
    SetAnswers(answers);
    // Starting from 3 instead of 0 shows a count that was wrongly cleared as well as one wrongly
    // raised. The counts are written past the window's own code, so the chart has to be rebuilt by
    // hand.
    for (int i = 1; i <= 10; ++i) Form1->Answers[i].Votes = 3;  // idle slots' counts too
    Form1->RebuildChart();
    // Taken after the rebuild above. QPointer turns null when its object is deleted, so from here
    // on null means that the key itself had the chart rebuilt.
    QPointer<TBarSeries> before = OnlySeries();
    QList<QRect> places;
    // A counted vote must not shift the buttons under the operator's hand; the places are compared
    // after the key.
    for (int i = 1; i <= 10; ++i) places << Form1->AnswerButtons[i]->geometry();

    QTest::keyClick(Form1, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
    // The list counts from 0: for slot 9 the expected 4 is at index 8, and so is the bar read from
    // the series.
    QList<int> expected(10, 3);
    if (slot) expected[slot - 1] = 4;
    QCOMPARE(Counts(), expected);
    QCOMPARE(before.isNull(), slot != 0);  // a counted vote rebuilds the chart
    if (slot) QCOMPARE(OnlySeries()->Value(slot - 1), 4.0);
    for (int i = 1; i <= 10; ++i) QCOMPARE(Form1->AnswerButtons[i]->geometry(), places[i - 1]);
  }

  // Key events as the X11 platform hands them to Qt: "P" a press, "R" a release, the timestamp in
  // milliseconds, "r" where Qt marks it as a repeat (a release and a press of one key with one
  // timestamp).
  void heldKeyCountsOnceAKeyTypedFastCountsEachTime_data() {
    // A fast second press and a held key can both arrive as a marked release and press, so the
    // mark alone does not tell them apart; the times do. In a fast pair the release bears the time
    // of the press before it (P1000 R1000r P1000r), while the first pair of a hold comes long
    // after it (P1000 R1660r P1660r) and the next ones 25 ms apart.
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("counted");
    QTest::newRow("three presses in one millisecond")
        << "P1000 R1000r P1000r R1000r P1000r R1000" << 3;
    QTest::newRow("three presses 5 ms apart") << "P1000 R1000 P1005 R1005 P1010 R1010" << 3;
    QTest::newRow("held through three repeats")
        << "P1000 R1660r P1660r R1685r P1685r R1710r P1710r R1720" << 1;
    // P1000 and P1000r count, which makes 2. The pair at 1500 comes 500 ms after the last press
    // and starts a hold, so neither it nor the repeat at 1525 adds anything.
    QTest::newRow("typed twice fast, then held")
        << "P1000 R1000r P1000r R1500r P1500r R1525r P1525r R1530" << 2;
    // P1000 counts and its repeat at 1660 does not. The real release at 1700 ends the hold, so
    // P1800 counts, and so does P1800r in the same millisecond: 3 in all.
    QTest::newRow("held, released, typed again fast")
        << "P1000 R1660r P1660r R1700 P1800 R1800r P1800r R1801" << 3;
    // Qt marks a pair only when the press is already read with its release: under load it may not.
    QTest::newRow("held, repeats unmarked")
        << "P1000 R1660 P1660 R1685 P1685 R1710 P1710 R1720" << 1;
  }
  void heldKeyCountsOnceAKeyTypedFastCountsEachTime() {
    QFETCH(QString, events);
    QFETCH(int, counted);
    QWindow* window = Form1->windowHandle();
    for (const QString& event : events.split(u' ')) {
      const bool press = event.startsWith(u'P');
      const bool repeat = event.endsWith(u'r');
      // Cuts off the leading letter and the trailing mark: "R1660r" has 6 characters, so 4 are
      // taken from index 1, giving 1660.
      const ulong at = event.mid(1, event.size() - 1 - (repeat ? 1 : 0)).toULong();
      // QTest::keyClick cannot set the timestamp together with the repeat mark, and the counting
      // depends on both, so the events enter where a platform plugin would hand them in.
      QWindowSystemInterface::handleExtendedKeyEvent(window, at,
                                                     press ? QEvent::KeyPress : QEvent::KeyRelease,
                                                     Qt::Key_2, Qt::NoModifier, 11, XK_2, 0,
                                                     QStringLiteral("2"), repeat);
      // Delivers the event before the next one is handed in, so each is handled in turn and the
      // last has been handled when the count is compared.
      QWindowSystemInterface::flushWindowSystemEvents();
    }
    QCOMPARE(Form1->Answers[2].Votes, counted);
  }

  void aDigitShowsItsButtonPressedForAMoment() {
    QTest::keyClick(Form1, Qt::Key_2);
    // Checked directly after the key, while the button is still held down for show; the QTRY below
    // then waits for it to come up by itself.
    QVERIFY(Form1->AnswerButtons[2]->isDown());
    QVERIFY(!Form1->AnswerButtons[1]->isDown());
    QTRY_VERIFY(!Form1->AnswerButtons[2]->isDown());
    QCOMPARE(Form1->Answers[2].Votes, 1);  // the flash clicks nothing more
  }

  // Ctrl and a digit correct that answer's count as a click on its bar does; the whole correction
  // runs on keys.
  void ctrlDigitOpensTheCorrectionForItsAnswer() {
    // Set without rebuilding the chart, so the 9 read from the series at the end can only come
    // from a rebuild after the correction.
    Form1->Answers[2].Votes = 4;
    QString title;
    bool opened = false;
    {
      // The braces end this answer before `none` is set up for the second key. `opened` is copied
      // out because the object is gone by then.
      ModalAnswer answer([&](QWidget*) {
        title = Form3->Caption();
        // A failed check inside the callback marks the test as failed but returns only from the
        // callback; the test body goes on.
        QVERIFY(QTest::qWaitForWindowActive(Form3));
        Key(Form3, Qt::Key_Tab);
        QCOMPARE(Form3->Edit1->Text(), QString("4"));
        Form3->Edit1->selectAll();
        QTest::keyClicks(Form3->Edit1, "9");
        // Return in the edit presses nothing, so the focus goes back to OK before Return is sent.
        Key(Form3, Qt::Key_Tab, Qt::ShiftModifier);
        Key(Form3, Qt::Key_Return);
      });
      QTest::keyClick(Form1, Qt::Key_2, Qt::ControlModifier);
      opened = answer.opened;
    }
    QVERIFY(opened);
    QCOMPARE(title, QString("правка значения: \"Да\""));
    QCOMPARE(Form1->Answers[2].Votes, 9);
    QCOMPARE(OnlySeries()->Value(1), 9.0);
    // An idle slot's key opens nothing.
    QVERIFY(Activate(Form1));
    // Closes whatever dialog should appear, so a wrong opening shows up as `opened` and does not
    // leave the test waiting in a modal loop.
    ModalAnswer none([](QWidget* modal) { modal->close(); });
    QTest::keyClick(Form1, Qt::Key_3, Qt::ControlModifier);
    QVERIFY(testwait::Settle());  // what the key set off has run; a dialog would have been answered
    QVERIFY(!none.opened);
  }

  // Each opening starts on OK, however the last one ended with the value focused.
  void theCorrectionStartsOnOkAtEveryOpening_data() {
    QTest::addColumn<int>("key");  // what closes the dialog from the value
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
  }
  void theCorrectionStartsOnOkAtEveryOpening() {
    QFETCH(int, key);
    // The first opening follows no earlier one. The second and third show whether the focus left
    // on the value by the last closing comes back.
    for (int opening = 1; opening <= 3; ++opening) {
      bool onOk = false, tabbed = false;
      // Only records what it sees; the checks follow outside, where a failure ends the test and
      // not merely the callback.
      ModalAnswer answer([&](QWidget*) {
        if (QTest::qWaitForWindowActive(Form3)) {
          onOk = Form3->BitBtn1->hasFocus();
          Key(Form3, Qt::Key_Tab);
          tabbed = Form3->Edit1->hasFocus();
          Key(Form3, Qt::Key(key));
        }
        // Return in the value closes nothing, so in that row this line ends the dialog.
        if (Form3->isVisible()) Form3->close();  // where the key did not close it
      });
      QVERIFY(Activate(Form1));
      QTest::keyClick(Form1, Qt::Key_2, Qt::ControlModifier);
      QVERIFY2(answer.opened, qPrintable(QString::number(opening)));
      QVERIFY(tabbed);
      QVERIFY2(onOk, qPrintable(QStringLiteral("opening %1 did not start on OK").arg(opening)));
    }
  }

  void aDigitOnTheLargestCountKeepsItThere() {
    // The largest value of a 32-bit int. One more vote must leave it as it is and not wrap round
    // to a negative number.
    Form1->Answers[2].Votes = 2147483647;
    QTest::keyClick(Form1, Qt::Key_2);
    QCOMPARE(Form1->Answers[2].Votes, 2147483647);
    QCOMPARE(OnlySeries()->Label(1), QString("Да: 2147483647"));
  }

  void ctrlZTakesBackVotesOneByOne() {
    QTest::keyClick(Form1, Qt::Key_2);
    QTest::mouseClick(Form1->AnswerButtons[2], Qt::LeftButton);
    QTest::keyClick(Form1, Qt::Key_1, Qt::KeypadModifier);
    // Two votes for answer 2, one by key and one by click, then one for answer 1. They come back
    // newest first whichever way they were cast: {1, 2}, {0, 2}, {0, 1}, {0, 0}.
    QCOMPARE(Counts().mid(0, 2), QList<int>({1, 2}));
    QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Counts().mid(0, 2), QList<int>({0, 2}));
    QCOMPARE(OnlySeries()->Label(0), QString("Нет: 0"));
    QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);  // a click is taken back too
    QCOMPARE(Counts().mid(0, 2), QList<int>({0, 1}));
    QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);  // nothing left: nothing happens
    QCOMPARE(Counts(), QList<int>(10, 0));
  }

  void aVoteThatStayedAtTheLimitTakesNothingBack() {
    Form1->Answers[1].Votes = 2147483646;
    QTest::keyClick(Form1, Qt::Key_1);  // to the limit
    QTest::keyClick(Form1, Qt::Key_1);  // stays there
    QCOMPARE(Form1->Answers[1].Votes, 2147483647);
    // The second vote changed nothing, yet it takes up a step of its own: the first Ctrl+Z undoes
    // it and leaves 2147483647, and only the second one undoes the vote that went from 2147483646
    // to the limit.
    QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Form1->Answers[1].Votes, 2147483647);
    QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Form1->Answers[1].Votes, 2147483646);
  }

  void aCorrectionLeavesNothingToTakeBack() {
    QTest::keyClick(Form1, Qt::Key_2);
    QTest::keyClick(Form1, Qt::Key_2);
    QVERIFY(Correct(1, [](QWidget*) {
      Form3->Edit1->SetText("5");
      QTest::mouseClick(Form3->BitBtn1, Qt::LeftButton);
    }));
    QCOMPARE(Form1->Answers[2].Votes, 5);
    QVERIFY(Activate(Form1));
    // A corrected count no longer follows from the votes before it. Had those two votes stayed
    // undoable, this would turn the 5 just entered into 4.
    QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Form1->Answers[2].Votes, 5);
  }

  // Closing the dialog without OK corrects nothing, so the votes before it can still go.
  void aDialogClosedWithoutOkKeepsWhatCanBeTakenBack() {
    QTest::keyClick(Form1, Qt::Key_2);
    // Bar 1 is answer 2. The dialog has to have opened, or the Ctrl+Z below would show nothing
    // about closing it.
    QVERIFY(Correct(1, [](QWidget*) { QTest::keyClick(Form3, Qt::Key_Escape); }));
    QVERIFY(Activate(Form1));
    QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Form1->Answers[2].Votes, 0);
  }

  void settingsChangesLeaveNothingToTakeBack_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Adding or removing an answer leaves the counts as they were, so {1, 2, 0} must stand both
    // after the key and after the Ctrl+Z that follows. Only the reset brings them to 0.
    QTest::addColumn<QList<int>>("after");  // counts of slots 1 to 3
    QTest::newRow("reset") << int(Qt::Key_Delete) << int(Qt::ControlModifier | Qt::ShiftModifier)
                           << QList<int>{0, 0, 0};
    QTest::newRow("plus") << int(Qt::Key_Plus) << int(Qt::ControlModifier) << QList<int>{1, 2, 0};
    QTest::newRow("minus") << int(Qt::Key_Minus) << int(Qt::ControlModifier) << QList<int>{1, 2, 0};
  }
  void settingsChangesLeaveNothingToTakeBack() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QList<int>, after);
    // With a third answer that has no votes, minus takes one away without touching the counts of
    // the first two.
    QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);  // three answers
    QTest::keyClick(Form1, Qt::Key_1);
    QTest::keyClick(Form1, Qt::Key_2);
    QTest::keyClick(Form1, Qt::Key_2);
    QTest::keyClick(Form1, Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(WaitForActive(Form2));
    Key(Form2, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Compared before Ctrl+Z as well, so that a count changed by the settings key is not put down
    // to the undo.
    QCOMPARE(Counts().mid(0, 3), after);
    QVERIFY(Activate(Form1));
    QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Counts().mid(0, 3), after);
  }

  void f11PresentsTheChartAndEscapeOrF11ComesBack_data() {
    QTest::addColumn<int>("back");
    QTest::newRow("F11 again") << int(Qt::Key_F11);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
  }
  void f11PresentsTheChartAndEscapeOrF11ComesBack() {
    QFETCH(int, back);
    Form1->resize(800, 500);
    Form1->move(100, 60);
    // The window manager may apply the size later. The three rectangles below are what the window
    // must come back to, so they are read only once the size is right.
    QTRY_COMPARE(Form1->size(), QSize(800, 500));
    const QRect geometry = Form1->geometry();
    const QRect chart = Form1->Chart1->geometry();
    const QRect yes = Form1->AnswerButtons[2]->geometry();
    Form2->Edit1->SetText("Вопрос?");
    // Created before the first F11, so it holds every change: one `true` on entering, then one
    // `false` on leaving.
    QSignalSpy changes(Form1, &TForm1::PresentationChanged);

    QTest::keyClick(Form1, Qt::Key_F11);
    QVERIFY(Form1->Presenting());
    QCOMPARE(changes, QList<QVariantList>{{true}});
    QVERIFY(Form1->isFullScreen());
    const QRect screen = Form1->screen()->geometry();
    // The full-screen state is set at once but the geometry may follow later. Everything measured
    // below depends on it, hence the wait.
    QTRY_COMPARE(Form1->geometry(), screen);
    QVERIFY(!Form1->SpeedButton3->isVisible());
    QVERIFY(!Form1->Panel1->isVisible());
    QVERIFY(Form1->Label1->isVisible());
    // The chart takes everything under the question.
    const int below = Form1->Label1->height();
    // On a screen 1080 high with a question 80 high, the chart would start at 80 and be 1000 high,
    // across the full width.
    QCOMPARE(Form1->Chart1->geometry(), QRect(0, below, screen.width(), screen.height() - below));
    QTest::keyClick(Form1, Qt::Key_2);  // still counting
    QTest::keyClick(Form1, Qt::Key_2);
    // Two votes and one taken back leave 1, so both counting and undo work while the buttons are
    // hidden.
    QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Form1->Answers[2].Votes, 1);
    // Saves a picture of the presentation when the variable names a directory; no check depends on
    // it.
    if (!qEnvironmentVariableIsEmpty("VOTE_SHOTS"))
      Form1->grab().save(qEnvironmentVariable("VOTE_SHOTS") + "/presentation.png");

    QTest::keyClick(Form1, Qt::Key(back));
    QVERIFY(!Form1->Presenting());
    // The extra parentheses are needed: the preprocessor does not see braces as grouping and would
    // split the list at its comma into two macro arguments.
    QCOMPARE(changes, (QList<QVariantList>{{true}, {false}}));
    QVERIFY(!Form1->isFullScreen());
    QTRY_COMPARE(Form1->geometry(), geometry);
    QVERIFY(Form1->SpeedButton3->isVisible());
    QVERIFY(Form1->Panel1->isVisible());
    QCOMPARE(Form1->Chart1->geometry(), chart);
    QCOMPARE(Form1->AnswerButtons[2]->geometry(), yes);
    QVERIFY(Form1->AnswerButtons[2]->isVisible());

    // Esc outside the presentation asks nothing and closes nothing.
    ModalAnswer none([](QWidget* modal) { ClickMessageButton(modal, "&No"); });
    QTest::keyClick(Form1, Qt::Key_Escape);
    QVERIFY(testwait::Settle());
    QVERIFY(!none.opened);
    QVERIFY(Form1->isVisible());
  }

  void aMaximisedWindowComesBackMaximised() {
    Form1->showMaximized();
    QTRY_VERIFY(Form1->isMaximized());
    // A maximised window fills the available area, which leaves out panels and the like, while the
    // presentation covers the whole screen. The two rectangles can differ, so both are waited for.
    QTRY_COMPARE(Form1->geometry(), Form1->screen()->availableGeometry());
    const QRect geometry = Form1->geometry();
    QTest::keyClick(Form1, Qt::Key_F11);
    QVERIFY(Form1->isFullScreen());
    QTRY_COMPARE(Form1->geometry(), Form1->screen()->geometry());
    QTest::keyClick(Form1, Qt::Key_F11);
    // It must return to the maximised state itself, not just to a normal window of that size, so
    // the state and the geometry are checked separately.
    QVERIFY(Form1->isMaximized());
    QVERIFY(!Form1->isFullScreen());
    QTRY_COMPARE(Form1->geometry(), geometry);
    QCOMPARE(Form1->Panel1->width(), geometry.width());
  }

  // Zoomed in the presentation, Esc first undoes the zoom, as it does in the window; the next Esc
  // leaves the presentation.
  void escapeInThePresentationUndoesAZoomFirst() {
    QTest::keyClick(Form1, Qt::Key_F11);
    QTRY_COMPARE(Form1->geometry(), Form1->screen()->geometry());
    // Read only after the full-screen size has arrived; the plot area of the smaller window would
    // put the drag in the wrong place.
    const QRect plot = Form1->Chart1->CurrentLayout().plot;
    QTest::mousePress(Form1->Chart1, Qt::LeftButton, {}, plot.topLeft() + QPoint(5, 5));
    QTest::mouseMove(Form1->Chart1, plot.center());
    QTest::mouseRelease(Form1->Chart1, Qt::LeftButton, {}, plot.center());
    QVERIFY(Form1->Chart1->IsZoomed());
    // The press gave the chart the focus, so from here the keys are sent to the chart, as they
    // would be for a real user, and have to reach the window's handling from there.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Chart1));
    QTest::keyClick(Form1->Chart1, Qt::Key_Escape);
    QVERIFY(!Form1->Chart1->IsZoomed());
    QVERIFY(Form1->Presenting());
    QTest::keyClick(Form1->Chart1, Qt::Key_Escape);
    QVERIFY(!Form1->Presenting());
    QTest::keyClick(Form1->Chart1, Qt::Key_1);  // the chart's focus keeps the digits counting
    QCOMPARE(Form1->Answers[1].Votes, 1);
  }

  // The picture, and beside it the results as text, a spreadsheet's columns, the counts grouped
  // as the legend's.
  void ctrlCCopiesTheChartAsDrawn() {
    Form2->Edit1->SetText(QStringLiteral("Обедаем?"));
    QTest::keyClick(Form1, Qt::Key_2);
    QTest::keyClick(Form1, Qt::Key_2);
    {
      // Answer 1 gets 1234 through the correction, enough to need a group separator. With the 2
      // votes for answer 2 the total is 1236, and the shares are 99.84 and 0.16 percent, shown as
      // 99.8 and 0.2.
      ModalAnswer answer([](QWidget*) {
        Form3->Edit1->SetText("1234");
        Form3->BitBtn1->click();
      });
      QTest::keyClick(Form1, Qt::Key_1, Qt::ControlModifier);
      QVERIFY(answer.opened);
    }
    QVERIFY(Activate(Form1));
    // Emptied first, so that a picture left from before cannot pass for the copied one.
    QApplication::clipboard()->clear();
    QTest::keyClick(Form1, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied && copied->hasImage() && copied->hasText());
    const QImage picture = QApplication::clipboard()->image();
    QVERIFY(!picture.isNull());
    // In the display's pixels, at every scale (the runs with QT_SCALE_FACTOR, tests/vote).
    const qreal scale = Form1->Chart1->devicePixelRatioF();
    QCOMPARE(scale, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    // The widget's size is in logical pixels: at a scale of 2 a chart of 600 by 400 must give a
    // picture of 1200 by 800.
    QCOMPARE(picture.size(), (QSizeF(Form1->Chart1->size()) * scale).toSize());
    QCOMPARE(Rgb(picture), Rgb(Form1->Chart1->grab().toImage()));
    const QLocale system = QLocale::system();
    // The expected text is written with a comma for groups and a point for decimals, then changed
    // to the system's separators. The commas pass through a placeholder because a locale may use
    // the two the other way round: replaced directly, the comma of 1,234 would become a point and
    // then be changed again along with the decimal points.
    const QString text = QStringLiteral(
                             "Обедаем?\nНет\t1,234\t99.8%\nДа\t2\t0.2%\n"
                             "Всего\t1,236\t100.0%\n")
                             .replace(u',', QChar(1))
                             .replace(u'.', system.decimalPoint())
                             .replace(QChar(1), system.groupSeparator());
    QCOMPARE(copied->text(), text);
  }

  void ctrlCWithoutMemoryForThePictureLeavesTheClipboardAndSaysSo() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than any limit here");
#elif defined(_WIN32)
    QSKIP("the limit here is Linux's address-space limit; Wine enforces no job-object limit");
#else
    // At 4 bytes a pixel, 4000 by 4000 takes 64,000,000 bytes, well over the 24 MB of room left
    // below.
    Form1->resize(4000, 4000);  // the chart's picture some 60 MB
    QVERIFY(QTest::qWaitFor([] { return Form1->Chart1->height() > 3500; }));
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    // Room in the address space for the message, not for the picture.
    long pages = 0;
    // The first field of statm is the size of the whole address space in pages, which is the
    // quantity RLIMIT_AS limits.
    std::ifstream("/proc/self/statm") >> pages;
    rlimit before{};
    QVERIFY(getrlimit(RLIMIT_AS, &before) == 0);
    rlimit tight = before;
    // Only the soft limit is lowered; with the hard limit untouched the process may raise it
    // again. With 50,000 pages of 4096 bytes in use, the limit would be 204,800,000 + 25,165,824 =
    // 229,965,824 bytes.
    tight.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(24) << 20);
    QString said;
    ModalAnswer answer([&](QWidget* modal) {
      // The limit is lifted as soon as the message is up, so reading its text and pressing its
      // button do not run short of memory themselves.
      setrlimit(RLIMIT_AS, &before);
      said = qobject_cast<QMessageBox*>(modal)->text();
      ClickMessageButton(modal, QStringLiteral("OK"));
    });
    QVERIFY(setrlimit(RLIMIT_AS, &tight) == 0);
    QTest::keyClick(Form1, Qt::Key_C, Qt::ControlModifier);
    // Lifts the limit also when no message appeared and the callback never ran; otherwise the
    // checks below would run under it.
    setrlimit(RLIMIT_AS, &before);
    QVERIFY(answer.opened);
    QCOMPARE(said, QStringLiteral("Недостаточно памяти, чтобы скопировать диаграмму."));
    // A copy that fails must not have emptied the clipboard on the way.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    QVERIFY(Activate(Form1));
    QTest::keyClick(Form1, Qt::Key_C, Qt::ControlModifier);  // with memory again it copies
    QCOMPARE(QApplication::clipboard()->image().size(), Form1->Chart1->size());
#endif
  }

  void ctrlCommaOpensTheSettingsAsTheQuestionButtonDoes() {
    QTest::keyClick(Form1, Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(WaitForActive(Form2));
    QCOMPARE(Form2->StringGrid1->Cell(0, 0), QString("Надпись на кнопке"));
    QVERIFY(Activate(Form1));
    // The settings window is still open behind the tally window here; the same key has to bring it
    // forward again.
    QTest::keyClick(Form1, Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(WaitForActive(Form2));
    QVERIFY(Form1->SpeedButton3->toolTip().contains("Ctrl+,"));
  }

  void answerButtonsNameTheirKey() {
    for (int i = 1; i <= 10; ++i) {
      // The remainder turns slot 10 into the key 0 and leaves 1 to 9 as they are.
      const QString key = QString("клавиша %1; правка: Ctrl+%1").arg(i % 10);
      QVERIFY2(Form1->AnswerButtons[i]->toolTip().contains(key), qPrintable(key));
      QVERIFY2(Form1->AnswerButtons[i]->accessibleDescription().contains(key), qPrintable(key));
      // A button that takes no focus leaves it where it was when clicked, so a click does not
      // change where the next key goes.
      QCOMPARE(Form1->AnswerButtons[i]->focusPolicy(), Qt::NoFocus);
    }
  }

  // ---- Correction dialog

  // The focus starts on OK; Return there is OK. Return in the edit presses nothing (no default
  // button), Esc closes without OK.
  void correctionDialogAnswersReturnAndEscape_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("expected");
    QTest::newRow("Return on OK sets the count") << true << 12;
    QTest::newRow("Esc keeps the count") << false << 4;
  }
  void correctionDialogAnswersReturnAndEscape() {
    QFETCH(bool, ok);
    QFETCH(int, expected);
    Form1->Answers[2].Votes = 4;
    Form1->RebuildChart();
    // Watches the series drawn for the count of 4. It must be gone at the end even after Esc, when
    // the new one shows 4 again.
    QPointer<TBarSeries> before = OnlySeries();
    QWidget* startFocus = nullptr;
    bool openAfterReturnInEdit = false;
    QVERIFY(Correct(1, [&](QWidget*) {
      QVERIFY(WaitForActive(Form3));
      startFocus = QApplication::focusWidget();
      Key(Form3, Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), Form3->Edit1);
      Form3->Edit1->selectAll();
      QTest::keyClicks(Form3->Edit1, "12");
      Key(Form3, Qt::Key_Return);
      // Read while the dialog could still be open and checked after it has closed: Return in the
      // edit must neither set the count nor close the dialog.
      openAfterReturnInEdit = Form3->isVisible();
      if (ok) {
        Key(Form3, Qt::Key_Tab, Qt::ShiftModifier);
        Key(Form3, Qt::Key_Return);
      } else {
        Key(Form3, Qt::Key_Escape);
      }
    }));
    QCOMPARE(startFocus, static_cast<QWidget*>(Form3->BitBtn1));
    QVERIFY(openAfterReturnInEdit);
    QVERIFY(!Form3->isVisible());
    QCOMPARE(Form1->Answers[2].Votes, expected);
    QVERIFY(before.isNull());  // rebuilt either way
    QCOMPARE(OnlySeries()->Value(1), double(expected));
  }

  void focusedOkAnswersEnterAndSpaceToo_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
  }
  void focusedOkAnswersEnterAndSpaceToo() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // Bar 0 is answer 1. The focus is put on OK directly, because setting the text leaves open
    // where it is.
    QVERIFY(Correct(0, [&](QWidget*) {
      Form3->Edit1->SetText("7");
      Form3->BitBtn1->setFocus();
      QTest::keyClick(Form3->BitBtn1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }));
    QCOMPARE(Form1->Answers[1].Votes, 7);
  }

  // ---- Close confirmation

  void closeConfirmationAnswersTheFocusedButton_data() {
    // Tab goes round the two buttons: one step from Yes reaches No, two come back to Yes.
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Return at once is Yes, the default") << 0 << int(Qt::Key_Return) << true;
    QTest::newRow("Return on No") << 1 << int(Qt::Key_Return) << false;
    QTest::newRow("Space on No") << 1 << int(Qt::Key_Space) << false;
    QTest::newRow("Return on Yes again") << 2 << int(Qt::Key_Return) << true;
  }
  void closeConfirmationAnswersTheFocusedButton() {
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(bool, closes);
    ModalAnswer answer([&](QWidget* modal) {
      QVERIFY(WaitForActive(modal));
      // The focused widget is looked up again for each key, as every Tab moves it.
      for (int i = 0; i < tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    // Returns only after the confirmation has been answered, so the window's visibility can be
    // checked straight away.
    Form1->close();
    QVERIFY(answer.opened);
    QCOMPARE(Form1->isVisible(), !closes);
  }

  // ---- Settings window

  // Tab walks every control that takes the focus, in the defined order, and leaves the grid at
  // once whichever cell is current, with the editor open or not.
  void tabWalksTheSettingsAndLeavesTheGrid() {
    QTest::keyClick(Form1, Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(WaitForActive(Form2));
    TStringGrid* grid = Form2->StringGrid1;
    // Starting on the last stop makes the first Tab show the wrap from the grid round to the first
    // edit.
    grid->setFocus();
    QVERIFY(grid->hasFocus());
    const QList<QWidget*> order{Form2->Edit1,     Form2->Edit2, Form2->Edit3,     Form2->Edit4,
                                Form2->CheckBox2, Form2->Edit5, Form2->CheckBox1, grid};
    for (QWidget* next : order) {
      Key(Form2, Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    // Row 0 holds the headings, so (0, 1) is the first answer's name. Passing through the grid
    // with Tab must leave it current.
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(0, 1));  // no cell walked
    Key(Form2, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form2->CheckBox1));
    Key(Form2, Qt::Key_Tab);
    Key(Form2, Qt::Key_Down);
    QCOMPARE(grid->Row(), 2);
    Key(Form2, Qt::Key_F2);
    QVERIFY(grid->EditorOpen());
    // With the editor open, Tab must close it and leave the grid in one step, without moving on to
    // the next cell; row 2 stays current.
    Key(Form2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form2->Edit1));
    QVERIFY(!grid->EditorOpen());
    QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(0, 2));
    // The check boxes answer Space.
    for (int i = 0; i < 4; ++i) Key(Form2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form2->CheckBox2));
    Key(Form2, Qt::Key_Space);
    // The box starts checked, so one Space clears it, and the legend on the other window's chart
    // goes with it.
    QVERIFY(!Form2->CheckBox2->Checked());
    QVERIFY(!Form1->Chart1->LegendVisible());
  }

  void returnOrF2OpensTheCurrentCellsEditor_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("F2") << int(Qt::Key_F2);
  }
  void returnOrF2OpensTheCurrentCellsEditor() {
    QFETCH(int, key);
    QTest::keyClick(Form1, Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(WaitForActive(Form2));
    TStringGrid* grid = Form2->StringGrid1;
    grid->setFocus();
    Key(Form2, Qt::Key(key));
    QVERIFY(grid->EditorOpen());
    QCOMPARE(grid->Editor()->text(), QString("Нет"));
    // Typed into whatever has the focus, which must be the opened editor. The text is added after
    // "Нет", and the answer's button shows "Нет!".
    QTest::keyClicks(QApplication::focusWidget(), "!");
    Key(Form2, Qt::Key_Return);
    QVERIFY(!grid->EditorOpen());
    QCOMPARE(Form1->AnswerButtons[1]->Caption(), QString("Нет!"));

    // A colour cell: moving there opens the colour dialog as a click does; once it is current,
    // the key opens its number.
    {
      // An invalid colour stands for cancelling the dialog, so the cell keeps its number and 255
      // is still there to be read below.
      ModalAnswer cancel(PickColor(QColor()));
      Key(Form2, Qt::Key_Right);
      QVERIFY(cancel.opened);
    }
    QCOMPARE(grid->Col(), 1);
    QVERIFY(Activate(Form2));
    Key(Form2, Qt::Key(key));
    QVERIFY(grid->EditorOpen());
    QCOMPARE(grid->Editor()->text(), QString("255"));
    grid->Editor()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), "16711680");
    // Checked while the editor is still open: the chart takes the colour as the number is typed,
    // without waiting for Return. 16711680 is 0xFF0000.
    QCOMPARE(OnlySeries()->Color(0), TColor(0xFF0000));
    Key(Form2, Qt::Key_Return);
    QVERIFY(!grid->EditorOpen());
  }

  // The controls that take no focus have keys, shown in their tooltips; they work wherever the
  // focus is in the window, an edit included.
  void speedButtonsHaveKeysInTheirTooltips() {
    QTest::keyClick(Form1, Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(WaitForActive(Form2));
    // An edit is the hardest place for these keys, since it could take them as text; that it stays
    // empty is checked further down.
    Form2->Edit1->setFocus();
    for (TSpeedButton* b :
         {Form2->SpeedButton1, Form2->SpeedButton2, Form2->SpeedButton3, Form2->SpeedButton4})
      QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    QCOMPARE(Form2->SpeedButton1->toolTip(), QString("Добавить ответ (Ctrl++)"));
    QCOMPARE(Form2->SpeedButton2->toolTip(), QString("Убрать последний ответ (Ctrl+-)"));
    QCOMPARE(Form2->SpeedButton3->toolTip(), QString("Цвет вопроса (Ctrl+Shift+C)"));
    QCOMPARE(Form2->SpeedButton4->toolTip(), QString("Обнулить все голоса (Ctrl+Shift+Del)"));

    // From two answers the keys go to 3, 4 and 5, and minus back to 4. The same plus comes in
    // three forms: the plain key, the equals key it shares and the keypad's.
    Key(Form2, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(AnswerCount(), 3);
    Key(Form2, Qt::Key_Equal, Qt::ControlModifier);  // "+" without Shift
    QCOMPARE(AnswerCount(), 4);
    Key(Form2, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(AnswerCount(), 5);
    Key(Form2, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(AnswerCount(), 4);
    QVERIFY(Form1->AnswerButtons[4]->isVisible() && !Form1->AnswerButtons[5]->isVisible());
    QCOMPARE(Form2->Edit1->Text(), QString());  // the keys typed nothing

    {
      ModalAnswer pick(PickColor(QColor(0, 128, 0)));
      Key(Form2, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
      QVERIFY(pick.opened);
    }
    QCOMPARE(FromQColor(Form2->Panel1->Color()), clGreen);
    QVERIFY(Activate(Form2));

    Form1->Answers[1].Votes = 9;
    // Only four answers are shown at this point, so slot 7 is hidden; the reset has to clear it as
    // well.
    Form1->Answers[7].Votes = 9;
    // The grid has the focus this time, so the reset key must get past the grid too.
    Form2->StringGrid1->setFocus();
    Key(Form2, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Counts(), QList<int>(10, 0));
  }

  void escapeClosesTheSettingsButFirstTheEditor() {
    QTest::keyClick(Form1, Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(WaitForActive(Form2));
    Form2->StringGrid1->setFocus();
    Key(Form2, Qt::Key_F2);
    // Changes the editor's text without confirming it. The first Esc must drop the change, which
    // is why the cell is compared with "Нет" below.
    QTest::keyClicks(QApplication::focusWidget(), "x");
    Key(Form2, Qt::Key_Escape);
    QVERIFY(Form2->isVisible());
    QVERIFY(!Form2->StringGrid1->EditorOpen());
    QCOMPARE(Form2->StringGrid1->Cell(0, 1), QString("Нет"));
    Key(Form2, Qt::Key_Escape);
    QVERIFY(!Form2->isVisible());
    // Closing the settings must hand activation back to the tally window, so that voting goes on
    // without a click.
    QVERIFY(WaitForActive(Form1));
    QTest::keyClick(Form1, Qt::Key_1);
    QCOMPARE(Form1->Answers[1].Votes, 1);
  }
};

// Supplies main with the application object the widgets need. The moc output is included after it
// because the class is defined in this source and not in a header.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
