/*
 * Drives the program's two global forms as a user would and checks what Form2 makes of three
 * counts: bar widths, image sizes, the markers and their stacking, the copy made by Ctrl+C, and
 * the ways to close it. Showing Form2 arranges it, and so does a resize; a test that changes the
 * counts afterwards has to call ArrangeScene itself. Tests that end the program queue their input
 * first and then enter Application.Run, which holds the test until the event loop ends.
 */
#include <QClipboard>
#include <QMimeData>
#include <QtTest>
#include <climits>

#include "Unit1.h"
#include "Unit2.h"
#include "moodscreen_fixture.h"
#include "screenreader.h"

using namespace moodtest;

class TestScene : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this before each test and each data row, so no counts, sizes or markers carry
  // over. The first-arrangement test depends on that, since any earlier arrangement would already
  // have replaced the design sizes.
  void init() { CreateMoodscreen(); }
  void cleanup() { StopMoodscreen(); }

  void createdHiddenWithNothingCounted() {
    QVERIFY(!Form2->isVisible());
    QCOMPARE(Form2->LikedCount, 0);
    QCOMPARE(Form2->IndifferentCount, 0);
    QCOMPARE(Form2->DislikedCount, 0);
    // The four are Image1 to Image4. Markers are TImage children too, so a fifth here would mean
    // that one was made before any count was set.
    QVERIFY(Form2->findChildren<TImage*>().size() == 4);
    QVERIFY(Form2->windowFlags() & Qt::FramelessWindowHint);
    for (TImage* image : {Form2->Image1, Form2->Image2, Form2->Image3, Form2->Image4})
      QVERIFY(!image->Picture().isNull());
    for (TImage* image : {Form2->Image1, Form2->Image2, Form2->Image3, Form2->Image4})
      QVERIFY(!image->Picture().isNull());
  }

  // Each bar's width is its count's share of the total, times the window's width W, rounded on its
  // own. The three therefore need not add up to W: thirds of 1024 are 341.33 each, give 341 three
  // times and leave one pixel over.
  void barWidths_data() {
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("liked");
    QTest::addColumn<int>("indifferent");
    QTest::addColumn<int>("disliked");
    QTest::addColumn<int>("w1");
    QTest::addColumn<int>("w2");
    QTest::addColumn<int>("w3");
    QTest::newRow("all zero: each share guarded to 0") << 1024 << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("one band takes it all") << 1024 << 40 << 0 << 0 << 1024 << 0 << 0;
    QTest::newRow("quarter, half, quarter") << 1024 << 10 << 20 << 10 << 256 << 512 << 256;
    QTest::newRow("thirds rounded one by one") << 1024 << 1 << 1 << 1 << 341 << 341 << 341;
    // 1000 / 16 is 62.5 and goes down to 62, while 15 * 1000 / 16 is 937.5 and goes up to 938.
    // Rounding halves upwards would give 63 for the first.
    QTest::newRow("halves go to the even neighbour") << 1000 << 1 << 15 << 0 << 62 << 938 << 0;
    QTest::newRow("halves at 1366 go to even") << 1366 << 1 << 3 << 0 << 342 << 1024 << 0;
    QTest::newRow("negative total gives share 100") << 1024 << -10 << 0 << 0 << 1024 << 0 << 0;
    // The total is 5, so the shares are 200 % and -100 %: 2048 and -1024. Neither is cut to the
    // range from 0 to the window's width.
    QTest::newRow("share above 100 and below 0") << 1024 << 10 << -5 << 0 << 2048 << -1024 << 0;
    QTest::newRow("counts that cancel out give 0") << 1024 << 5 << -5 << 0 << 0 << 0 << 0;
    QTest::newRow("three minimum counts: the total does not wrap")
        << 1024 << INT_MIN << INT_MIN << INT_MIN << 341 << 341 << 341;
    QTest::newRow("minimum and 40: widths stay defined")
        << 1024 << INT_MIN << 40 << 0 << 1024 << 0 << 0;
    // The total is INT_MIN + 40 + INT_MAX = 39. The outer bars would be about 56 thousand million
    // pixels wide, beyond an int, and stop at its limits; the middle one is 40 / 39 * 1024 =
    // 1050.26, so 1050.
    QTest::newRow("minimum against a tiny total clamps the width")
        << 1024 << INT_MIN << 40 << INT_MAX << INT_MIN << 1050 << INT_MAX;
  }
  void barWidths() {
    QFETCH(int, W);
    QFETCH(int, liked);
    QFETCH(int, indifferent);
    QFETCH(int, disliked);
    QFETCH(int, w1);
    QFETCH(int, w2);
    QFETCH(int, w3);
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    Form2->resize(W, 768);
    Form2->LikedCount = liked;
    Form2->IndifferentCount = indifferent;
    Form2->DislikedCount = disliked;
    // The resize came before the counts were set, so the widths it led to are out of date and the
    // arrangement has to be asked for again.
    Form2->ArrangeScene();
    // Width() gives the width as computed, which may be negative; width(), checked further down,
    // is the widget's real one and must not be.
    QCOMPARE(Form2->Shape1->Width(), w1);
    QCOMPARE(Form2->Shape2->Width(), w2);
    QCOMPARE(Form2->Shape3->Width(), w3);
    for (TShape* shape : {Form2->Shape1, Form2->Shape2, Form2->Shape3}) {
      QCOMPARE(shape->x(), 1);
      QVERIFY(shape->width() >= 0);  // a negative width draws nothing
    }
  }

  // The expected widths are the window's width / 25 rounded to the nearest, as 1366 / 25 = 54.64
  // gives 55. The heights match the window's height / 18 rounded up, as 600 / 18 = 33.3 gives 34.
  void templateSizes_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("size");
    QTest::newRow("design size 688 x 446") << QSize(688, 446) << QSize(28, 25);
    QTest::newRow("800 x 600") << QSize(800, 600) << QSize(32, 34);
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QSize(41, 43);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024) << QSize(51, 57);
    QTest::newRow("1366 x 768") << QSize(1366, 768) << QSize(55, 43);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(77, 60);
  }
  void templateSizes() {
    QFETCH(QSize, window);
    QFETCH(QSize, size);
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    Form2->resize(window);  // the resize event arranges
    QCOMPARE(Form2->size(), window);
    // These three stay hidden at every size; the visible markers are separate controls.
    for (TImage* image : {Form2->Image2, Form2->Image3, Form2->Image4}) {
      QCOMPARE(image->size(), size);
      QVERIFY(!image->isVisible());
    }
  }

  void layoutOfTheScreen() {
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(Form2->geometry(), QRect(0, 0, 1024, 768));
    QCOMPARE(Form2->Image1->geometry(), QRect(0, 0, 1024, 768));
    const TShape* bars[] = {Form2->Shape1, Form2->Shape2, Form2->Shape3};
    const TBevel* bevels[] = {Form2->Bevel1, Form2->Bevel2, Form2->Bevel3};
    for (int i = 0; i < 3; ++i) {
      // A third of 768 is 256, so the bars start at 0, 256 and 512 and cover the height without a
      // gap. The bevels of the lower two start one pixel further down, at 257 and 513.
      QCOMPARE(bars[i]->y(), 256 * i);
      QCOMPARE(bars[i]->height(), 256);
      QCOMPARE(bevels[i]->geometry(), QRect(1, i == 0 ? 0 : 256 * i + 1, 1024, 18));
    }
    // 1001 + 23 = 1024 and 746 + 22 = 768: the button sits flush in the bottom right corner.
    QCOMPARE(Form2->SpeedButton1->geometry(), QRect(1001, 746, 23, 22));
    QCOMPARE(Form2->SpeedButton1->Caption(), QStringLiteral("X"));
    QCOMPARE(Form2->SpeedButton1->focusPolicy(), Qt::TabFocus);
  }

  // The first arrangement scatters with the design sizes, the next with those it set.
  void firstArrangementUsesDesignSizes() {
    // Set before Show, because the showing itself makes the first markers. Three in each band make
    // index 3 valid below; the arrays count from 1.
    Form2->LikedCount = Form2->IndifferentCount = Form2->DislikedCount = 3;
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(Form2->TopMarks[3]->size(), QSize(41, 41));
    QCOMPARE(Form2->MiddleMarks[3]->size(), QSize(49, 49));
    QCOMPARE(Form2->BottomMarks[3]->size(), QSize(49, 49));
    Form2->ArrangeScene();
    for (const TMarks* marks : {&Form2->TopMarks, &Form2->MiddleMarks, &Form2->BottomMarks})
      QCOMPARE((*marks)[3]->size(), QSize(41, 43));
  }

  // Markers come after every control, so they lie over the bars and the X button.
  void markersLieAboveTheOtherControls() {
    Form2->LikedCount = 1;
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    // Qt paints sibling widgets in the order of the parent's child list, so a later index means
    // lying on top.
    const QObjectList& children = Form2->children();
    QVERIFY(children.indexOf(Form2->TopMarks[1]) > children.indexOf(Form2->SpeedButton1));
  }

  // A later arrangement moves the markers it has and makes or drops only the difference; the
  // markers stay above the other controls, band after band, each band's in the order placed,
  // also when an upper band grows.
  void laterArrangementsMoveTheMarkers() {
    Form2->resize(1024, 768);
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    // The markers as they are stacked, from the child list. Image1 is left out as the one visible
    // image that is not a marker; Image2 to Image4 drop out because they are hidden.
    auto stacking = [] {
      QList<QObject*> order;
      for (QObject* child : Form2->children())
        if (child != Form2->Image1 && qobject_cast<TImage*>(child) &&
            static_cast<QWidget*>(child)->isVisibleTo(Form2))
          order.append(child);
      return order;
    };
    // The markers as the arrays hold them, band by band, from index 1 up to the first null entry
    // or kMaxMarks.
    auto placed = [] {
      QList<QObject*> order;
      for (const TMarks* marks : {&Form2->TopMarks, &Form2->MiddleMarks, &Form2->BottomMarks})
        for (int k = 1; k <= kMaxMarks && (*marks)[k]; ++k) order.append((*marks)[k]);
      return order;
    };
    struct Counts {
      int liked, indifferent, disliked;
    };
    QList<QObject*> before;
    // The second round changes nothing. The third adds four markers to the top band while markers
    // of the lower bands exist, so the new ones must go beneath those and not simply to the end.
    // The last drops markers from the top and empties the bottom band. The top count is never 0,
    // which keeps now.first() valid.
    for (const Counts counts :
         {Counts{3, 3, 3}, Counts{3, 3, 3}, Counts{7, 2, 3}, Counts{1, 5, 0}}) {
      Form2->LikedCount = counts.liked;
      Form2->IndifferentCount = counts.indifferent;
      Form2->DislikedCount = counts.disliked;
      Form2->ArrangeScene();
      const QList<QObject*> now = placed();
      QCOMPARE(now.size(), counts.liked + counts.indifferent + counts.disliked);
      QCOMPARE(stacking(), now);
      QVERIFY(Form2->children().indexOf(now.first()) >
              Form2->children().indexOf(Form2->SpeedButton1));
      // Counts hidden children too, so a dropped marker has to be gone by now, not just hidden.
      QCOMPARE(Form2->findChildren<TImage*>().size(), 4 + now.size());
      // The top band's first markers are the same controls as before.
      for (int k = 1; k <= std::min(counts.liked, 3); ++k)
        if (!before.isEmpty()) QVERIFY(before.contains(Form2->TopMarks[k]));
      before = now;
    }
  }

  void xButtonEndsTheProgram() {
    QObject context;
    // Fires once Run has started the event loop; a click made before it would have no loop to end.
    QTimer::singleShot(0, &context, [] {
      Form2->Show();
      QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
    });
    // The timer belongs to context and goes with it at the end of the test, so it cannot end a
    // later test's loop.
    QTimer::singleShot(5000, &context, [] { QCoreApplication::exit(1); });  // only if it failed
    QCOMPARE(Application.Run(), 0);
    QVERIFY(!Form1 && !Form2);
  }

  // A keyboard finds the X by Tab (a showing starts with the focus on the scene itself) and
  // presses it with Return, Enter or Space.
  void xButtonByKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
  }
  void xButtonByKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QObject context;
    // Both start at the value that fails, so a window that never becomes active cannot pass for a
    // good result.
    bool focusedAtShowing = true, focusedByTab = false;
    QTimer::singleShot(0, &context, [&] {
      Form2->Show();
      if (!QTest::qWaitForWindowActive(Form2)) return;
      focusedAtShowing = Form2->SpeedButton1->hasFocus();
      QTest::keyClick(Form2, Qt::Key_Tab);
      focusedByTab = Form2->SpeedButton1->hasFocus();
      QTest::keyClick(Form2->SpeedButton1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    });
    QTimer::singleShot(5000, &context, [] { QCoreApplication::exit(1); });  // only if it failed
    QCOMPARE(Application.Run(), 0);
    QVERIFY(!focusedAtShowing);
    QVERIFY(focusedByTab);
    QVERIFY(!Form1 && !Form2);
  }

  // Ctrl+C on the scene: its picture in the display's pixels, and its three bands as text, the
  // shares adding up to 100.0 % where each rounded alone would not; a screen reader hears that it
  // is copied.
  void ctrlCCopiesTheSceneAndItsBands_data() {
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 1 1") << QStringList{"1", "1", "1"}
                           << QStringLiteral(
                                  "Понравилось\t1\t33.4%\nБезразлично\t1\t33.3%\n"
                                  "Не понравилось\t1\t33.3%\nВсего\t3\t100.0%\n");
    // In tenths of a percent the shares are 285.7, 285.7 and 428.6. Cut down they make 998, and
    // the two missing tenths go to the larger remainders, the first two. Rounding each alone would
    // give 28.6 + 28.6 + 42.9 = 100.1.
    QTest::newRow("2 2 3") << QStringList{"2", "2", "3"}
                           << QStringLiteral(
                                  "Понравилось\t2\t28.6%\nБезразлично\t2\t28.6%\n"
                                  "Не понравилось\t3\t42.8%\nВсего\t7\t100.0%\n");
  }
  void ctrlCCopiesTheSceneAndItsBands() {
    QFETCH(QStringList, counts);
    QFETCH(QString, text);
    ScreenReader reader;
    // The counts go in through Form1's edits, and Return in the last one brings up Form2.
    Form1->Show();
    Type(Form1->Edit1, counts[0]);
    Type(Form1->Edit2, counts[1]);
    Type(Form1->Edit3, counts[2]);
    QTest::keyClick(Form1->Edit3, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    // Clipboard and reader are emptied just before the key press, so that earlier contents or
    // announcements from typing and showing are not taken for the copy's.
    QGuiApplication::clipboard()->clear();
    reader.Clear();
    QTest::keyClick(Form2, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied && copied->hasImage());
    // In device pixels: at a ratio of 2, a scene of 1024 x 768 gives a picture of 2048 x 1536.
    QCOMPARE(QGuiApplication::clipboard()->image().size(),
             (QSizeF(Form2->size()) * Form2->devicePixelRatio()).toSize());
    const QString point = QLocale::system().decimalPoint();
    QCOMPARE(copied->text(), text.replace(u'.', point));
    QCOMPARE(Announced(reader), QStringList{"Диаграмма скопирована"});
  }

  void systemCloseHidesTheScene() {
    Form1->Show();
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    // Closing only hides the form. It has to stay alive with Form1 still open, because the program
    // goes on and can show it again.
    QVERIFY(Form2->close());
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isVisible());
    QVERIFY(Form2 != nullptr);
  }
};

QTEST_MAIN(TestScene)
#include "tst_scene.moc"
