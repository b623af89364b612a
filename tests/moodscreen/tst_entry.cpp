#include <QScreen>
#include <QtTest>

#include "Unit1.h"
#include "Unit2.h"
#include "moodscreen_fixture.h"

using namespace moodtest;

namespace {
void Press() { QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton); }

int MarkerCount(const TMarks& marks) {
  int n = 0;
  for (int k = 1; k <= 40; ++k) n += marks[k] != nullptr;
  return n;
}
}  // namespace

class TestEntry : public QObject {
  Q_OBJECT
 private slots:
  void init() { StartMoodscreen(); }
  void cleanup() { StopMoodscreen(); }

  void startsOnTheEntryScreen() {
    QCOMPARE(Application.MainForm(), Form1);
    QCOMPARE(Form1->geometry(), QRect(0, 0, 1024, 768));
    QVERIFY(Form1->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!Form2->isVisible());
    QCOMPARE(Form1->SceneShown, 0);
    for (TEdit* box : {Form1->Edit1, Form1->Edit2, Form1->Edit3})
      QCOMPARE(box->Text(), QStringLiteral("0"));
    QCOMPARE(Form1->Image1->geometry(), Form1->rect());
    QVERIFY(!Form1->Image1->Picture().isNull());
    QVERIFY(!Form1->SpeedButton1->Glyph().isNull());
  }

  void hintHasThreeLines() {
    QCOMPARE(Form1->Label2->Caption().count(u'\r'), 2);
    QCOMPARE(Form1->Label2->Caption().count(u'\n'), 0);
    QCOMPARE(Form1->Label2->text().split(u'\n').size(), 3);
  }

  void geometry_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QList<int>>("boxTops");
    QTest::addColumn<int>("titleTop");
    QTest::addColumn<int>("hintLeft");
    QTest::newRow("screen 1024 x 768")
        << QSize(1024, 768) << QList<int>{138, 348, 558} << 56 << 692;
    QTest::newRow("screen 1280 x 1024")
        << QSize(1280, 1024) << QList<int>{202, 476, 750} << 120 << 948;
    QTest::newRow("design size: negative title top becomes 0")
        << QSize(791, 446) << QList<int>{57, 187, 317} << 0 << 459;
  }
  void geometry() {
    QFETCH(QSize, window);
    QFETCH(QList<int>, boxTops);
    QFETCH(int, titleTop);
    QFETCH(int, hintLeft);
#ifdef _WIN32
    if (window.width() > Form1->screen()->size().width())
      QSKIP("Windows keeps a framed window within the screen's size");
#endif
    Form1->resize(window);
    QCOMPARE(Form1->size(), window);
    const TEdit* boxes[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3};
    const TBevel* bevels[] = {Form1->Bevel1, Form1->Bevel2, Form1->Bevel3};
    const TLabel* captions[] = {Form1->Label3, Form1->Label4, Form1->Label5};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(boxes[i]->geometry(), QRect(56, boxTops[i], 129, 73));
      QCOMPARE(bevels[i]->geometry(), QRect(28, boxTops[i] - 36, 645, 146));
      QCOMPARE(captions[i]->pos(), QPoint(314, boxTops[i]));
    }
    QCOMPARE(Form1->Label1->geometry(), QRect(56, titleTop, 289, 41));
    QCOMPARE(Form1->Label2->geometry(), QRect(hintLeft, 168, 249, 105));
    QCOMPARE(Form1->SpeedButton1->geometry(), QRect(hintLeft, 288, 249, 73));
    QCOMPARE(Form1->Label5->size(), QSize(257, 45));
  }

  void countHandedToTheScene_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    QTest::newRow("40 stays") << "40" << 40;
    QTest::newRow("41 capped at 40") << "41" << 40;
    QTest::newRow("55 capped at 40") << "55" << 40;
    QTest::newRow("empty gives 0") << "" << 0;
    QTest::newRow("letters give 0") << "abc" << 0;
    QTest::newRow("digits then a letter give 0") << "12a" << 0;
    QTest::newRow("spaces around are trimmed") << " 17 " << 17;
    QTest::newRow("negative passes unchanged") << "-3" << -3;
    QTest::newRow("hexadecimal") << "$1F" << 31;
  }
  void countHandedToTheScene() {
    QFETCH(QString, typed);
    QFETCH(int, count);
    // The same text in each box, so every box is checked against its own field.
    for (TEdit* box : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) Type(box, typed);
    Press();
    QCOMPARE(Form2->LikedCount, count);
    QCOMPARE(Form2->IndifferentCount, count);
    QCOMPARE(Form2->DislikedCount, count);
    for (TEdit* box : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) QCOMPARE(box->Text(), typed);
  }

  void eachBoxFeedsItsOwnBand() {
    Type(Form1->Edit1, "7");
    Type(Form1->Edit2, "8");
    Type(Form1->Edit3, "9");
    Press();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(MarkerCount(Form2->TopMarks), 7);
    QCOMPARE(MarkerCount(Form2->MiddleMarks), 8);
    QCOMPARE(MarkerCount(Form2->BottomMarks), 9);
  }

  // The first showing is arranged by its resize alone, so it scatters with the design sizes;
  // an extra arrangement before it would have set the templates from the hidden design size.
  void firstPressShowsWithoutArranging() {
    Type(Form1->Edit1, "5");
    Press();
    QCOMPARE(Form1->SceneShown, 1);
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form2->geometry(), QRect(0, 0, 1024, 768));
    QCOMPARE(MarkerCount(Form2->TopMarks), 5);
    QCOMPARE(Form2->TopMarks[1]->size(), QSize(41, 41));
  }

  // A shown-again scene gets no resize: the press itself arranges it before showing.
  void laterPressArrangesFirst() {
    Press();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QVERIFY(Form2->close());
    QVERIFY(!Form2->isVisible());
    Type(Form1->Edit2, "12");
    Press();
    QCOMPARE(Form1->SceneShown, 1);
    QVERIFY(Form2->isVisible());
    QCOMPARE(MarkerCount(Form2->MiddleMarks), 12);
    QCOMPARE(Form2->Shape2->Width(), 1024);
  }

  void keyboardMovesOnlyBetweenTheBoxes() {
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->Edit1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form1->Edit2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form1->Edit3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QCOMPARE(Form1->SpeedButton1->focusPolicy(), Qt::NoFocus);
  }

  // Return or the keypad's Enter in any box presses the start button: the counts of all three
  // boxes go to the scene, and the scene is shown.
  void returnInABoxPressesTheStartButton_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return in the first box") << 1 << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Return in the second box") << 2 << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter in the third box")
        << 3 << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    // A presenter's remote.
    QTest::newRow("F5 in the first box") << 1 << int(Qt::Key_F5) << int(Qt::NoModifier);
    QTest::newRow("Page Down in the third box")
        << 3 << int(Qt::Key_PageDown) << int(Qt::NoModifier);
  }
  void returnInABoxPressesTheStartButton() {
    QFETCH(int, box);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Type(Form1->Edit1, "3");
    Type(Form1->Edit2, "55");
    Type(Form1->Edit3, " 4 ");
    TEdit* boxes[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3};
    boxes[box - 1]->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form1->SceneShown, 1);
    QCOMPARE(Form2->LikedCount, 3);
    QCOMPARE(Form2->IndifferentCount, 40);
    QCOMPARE(Form2->DislikedCount, 4);
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(MarkerCount(Form2->TopMarks), 3);
  }

  // Esc (or a remote's Page Up) on the scene is the system's close request: the scene hides and
  // the entry screen is in front with the counts as typed; Return there shows the scene again,
  // arranged anew.
  void escapeOnTheSceneGoesBackToTheEntryScreen_data() {
    QTest::addColumn<int>("back");
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Page Up") << int(Qt::Key_PageUp);
  }
  void escapeOnTheSceneGoesBackToTheEntryScreen() {
    QFETCH(int, back);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Type(Form1->Edit1, "2");
    Type(Form1->Edit3, "41");
    Form1->Edit1->setFocus();
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    QTest::keyClick(Form2, Qt::Key(back));
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(Form1->Edit1->Text(), QString("2"));
    QCOMPARE(Form1->Edit3->Text(), QString("41"));
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);  // typing goes on where it was

    Type(Form1->Edit2, "6");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(Form2->isVisible());
    QCOMPARE(MarkerCount(Form2->MiddleMarks), 6);
    QCOMPARE(MarkerCount(Form2->BottomMarks), 40);
  }

  // The scene keeps its window from one showing to the next: made again, it would cost a
  // new native window, its icons and a fresh full-screen buffer at every showing.
  void sceneKeepsItsWindowBetweenShowings() {
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->Edit1->setFocus();
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    const QWindow* window = Form2->windowHandle();
    QVERIFY(window && window->handle());
    const WId id = Form2->winId();
    for (int showing = 0; showing < 2; ++showing) {
      QTest::keyClick(Form2, Qt::Key_Escape);
      QVERIFY(!Form2->isVisible());
      QVERIFY(QTest::qWaitForWindowActive(Form1));
      QCOMPARE(Form2->windowHandle(), window);
      QVERIFY(window->handle());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QVERIFY(QTest::qWaitForWindowExposed(Form2));
      QCOMPARE(Form2->winId(), id);
    }
  }

  // A count typed is a sign the scene will be asked for: its pictures are made on a thread
  // meanwhile, and its first showing takes them. A count set otherwise, or none, makes nothing;
  // either way the scene shows the same background.
  void scenePicturesMadeOnceACountIsTyped() {
    using State = TImage::PictureState;
    const auto states = [] {
      QList<State> all;
      for (const TImage* picture : {Form2->Image1, Form2->Image2, Form2->Image3, Form2->Image4})
        all.append(picture->State());
      return all;
    };
    const QList<State> untouched(4, State::Source);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->Edit1->setFocus();
    QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
    Form1->Edit1->SetText(QStringLiteral("3"));
    QCoreApplication::processEvents();
    QCOMPARE(states(), untouched);
    QTest::keyClicks(Form1->Edit2, QStringLiteral("5"));
    QTRY_COMPARE(states(), QList<State>(4, State::Prepared));
    QTest::keyClick(Form1->Edit2, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    // No disliked count: that band's picture waits until a marker needs it.
    QCOMPARE(states(),
             QList<State>({State::Decoded, State::Decoded, State::Decoded, State::Prepared}));
    // The size it was made for is the size drawn.
    QCOMPARE(Form2->Image1->size(), Form2->screen()->geometry().size());
    const QImage prepared = Form2->Image1->grab().toImage();

    CHECKED(StopMoodscreen());
    CHECKED(StartMoodscreen());
    QCOMPARE(states(), untouched);
    Form1->Edit1->SetText(QStringLiteral("3"));
    Form1->Edit2->SetText(QStringLiteral("5"));
    Press();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(states(),
             QList<State>({State::Decoded, State::Decoded, State::Decoded, State::Source}));
    QCOMPARE(Form2->Image1->grab().toImage(), prepared);
  }

  // Esc on the entry screen is no close request: the program goes on.
  void escapeOnTheEntryScreenDoesNothing() {
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->Edit1->setFocus();
    QTest::keyClick(Form1->Edit1, Qt::Key_Escape);
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form2->isVisible());
  }
};

QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
