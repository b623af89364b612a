/*
 * Tests where markers land in the three horizontal bands of a window. Some tests call ScatterBand
 * directly, with replayed numbers to judge one chosen candidate or with Random to judge a filled
 * band. Others scatter on the real scene Form2 and inspect the markers it holds. RejectedNextTo
 * and Rows restate the expected spacing and bounds apart from the code under test, and the checks
 * compare against them. The random source is shared by the whole process, so cleanup resets it.
 */
#include <QtTest>

#include "Unit1.h"
#include "Unit2.h"
#include "moodscreen_fixture.h"
#include "random.h"
#include "replay.h"
#include "scatter.h"

using namespace moodtest;

namespace {
// The rejection of a candidate at (dx, dy) from one placed footprint of w x h, as the band's
// rules amount to: overlap or touch, except touching from the right with a higher top.
bool RejectedNextTo(int dx, int dy, int w, int h) {
  // Both ranges are inclusive, since touching counts as rejected. The second one stops at w - 1,
  // which leaves the single exception: with w = 41 a candidate at (41, -1) passes. Order matters:
  // if the right one of that pair is placed first, the candidate comes at (-41, 1) and is
  // rejected.
  return (0 <= dy && dy <= h && -w <= dx && dx <= w) ||
         (-h <= dy && dy <= -1 && -w <= dx && dx <= w - 1);
}

struct BandRows {
  int minX, maxX, minY, maxY;
};
BandRows Rows(TBand band, int W, int H, int w, int h) {
  // Integer division drops the remainder before the bands are laid out. With H = 769, t is 256;
  // for h = 41 the middle band then allows tops from 266 to 471 and the bottom band from 522 to
  // 717.
  const int t = H / 3;
  switch (band) {
    case TBand::Top: return {0, W - w, 0, t - h};
    case TBand::Middle: return {1, W - w, t + 10, 2 * t - h};
    case TBand::Bottom: break;
  }
  return {1, W - w, 2 * t + 10, 3 * t - 10 - h};
}

}  // namespace

class TestScatter : public QObject {
  Q_OBJECT
 private slots:
  // QtTest runs this after each test function and each data row, failed ones included. Without the
  // reset a replayed sequence set as the process-wide source would go on feeding later tests.
  void cleanup() {
    SetRandomSource({});
    StopMoodscreen();
  }

  // One footprint at (100, 50), then the candidate, then a far place that always passes: the
  // second place tells whether the candidate was taken.
  void candidateNextToAFootprint_data() {
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("taken");
    QTest::newRow("right neighbour on the same row is rejected") << 41 << 0 << false;
    QTest::newRow("right neighbour one row higher passes") << 41 << -1 << true;
    QTest::newRow("right neighbour a whole height higher passes") << 41 << -41 << true;
    QTest::newRow("right neighbour one row lower is rejected") << 41 << 1 << false;
    QTest::newRow("directly below, touching, is rejected") << 0 << 41 << false;
    QTest::newRow("one row below the bottom passes") << 0 << 42 << true;
    QTest::newRow("left neighbour touching is rejected") << -41 << 0 << false;
    QTest::newRow("left neighbour a height above is rejected") << -41 << -41 << false;
    QTest::newRow("left neighbour a height below is rejected") << -41 << 41 << false;
    QTest::newRow("one column beyond the right neighbour passes") << 42 << 0 << true;
    QTest::newRow("one column beyond the left neighbour passes") << -42 << 0 << true;
  }
  void candidateNextToAFootprint() {
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, taken);
    // The numbers are used in pairs, x before y. The table's candidates all lie within the top
    // band's bounds (x 58 to 142, y 9 to 92, where y may reach 256 - 41 = 215), so the footprint
    // alone decides.
    Replay replay{100, 50, 100 + dx, 50 + dy, 400, 20};
    const auto places = ScatterBand(TBand::Top, 2, 1024, 768, 41, 41, replay.Generator());
    QCOMPARE(places.size(), size_t(2));
    QCOMPARE(places[0], QPoint(100, 50));
    QCOMPARE(places[1], taken ? QPoint(100 + dx, 50 + dy) : QPoint(400, 20));
  }

  // Every offset around a footprint, against the rule the six tests amount to.
  void everyOffsetFollowsTheRule() {
    const int w = 6, h = 4;
    // The loops go two steps beyond the footprint's size on each side, so they cover the rejected
    // area and the free ring around it. The tops stay between 24 and 36, inside a band that allows
    // 0 to 96.
    for (int dy = -h - 2; dy <= h + 2; ++dy)
      for (int dx = -w - 2; dx <= w + 2; ++dx) {
        Replay replay{50, 30, 50 + dx, 30 + dy, 150, 5};
        const auto places = ScatterBand(TBand::Top, 2, 200, 300, w, h, replay.Generator());
        const bool taken = places.size() == 2 && places[1] == QPoint(50 + dx, 30 + dy);
        // Taken and rejected must be opposites, so it is equality that fails; the message names
        // the first wrong offset.
        if (taken == RejectedNextTo(dx, dy, w, h))
          QFAIL(qPrintable(QStringLiteral("dx %1 dy %2 taken %3").arg(dx).arg(dy).arg(taken)));
      }
  }

  void bandBounds_data() {
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("taken");
    const int top = int(TBand::Top), mid = int(TBand::Middle), bot = int(TBand::Bottom);
    // For 200 x 300 and a 41 x 41 footprint, x may reach 200 - 41 = 159 and y may reach 100 - 41 =
    // 59. The rows try a limit and the first value past it.
    QTest::newRow("top: right edge on the window's edge is taken")
        << top << 200 << 300 << 159 << 5 << true;
    QTest::newRow("top: one column further is rejected") << top << 200 << 300 << 160 << 5 << false;
    QTest::newRow("top: x 0 below the first row is taken") << top << 200 << 300 << 0 << 1 << true;
    QTest::newRow("top: the corner (0, 0) is rejected") << top << 200 << 300 << 0 << 0 << false;
    QTest::newRow("top: bottom on the band's edge is taken")
        << top << 200 << 300 << 5 << 59 << true;
    QTest::newRow("top: one row lower is rejected") << top << 200 << 300 << 5 << 60 << false;
    QTest::newRow("middle: x 0 is rejected") << mid << 200 << 300 << 0 << 120 << false;
    QTest::newRow("middle: x 1 is taken") << mid << 200 << 300 << 1 << 120 << true;
    QTest::newRow("height 769: middle top 265 is rejected")
        << mid << 1024 << 769 << 5 << 265 << false;
    QTest::newRow("height 769: middle top 266 is taken") << mid << 1024 << 769 << 5 << 266 << true;
    QTest::newRow("height 769: middle top 512-h is taken")
        << mid << 1024 << 769 << 5 << 471 << true;
    QTest::newRow("height 769: middle top 513-h is rejected")
        << mid << 1024 << 769 << 5 << 472 << false;
    QTest::newRow("height 769: bottom top 521 is rejected")
        << bot << 1024 << 769 << 5 << 521 << false;
    QTest::newRow("height 769: bottom top 522 is taken") << bot << 1024 << 769 << 5 << 522 << true;
    QTest::newRow("height 769: bottom top 758-h is taken")
        << bot << 1024 << 769 << 5 << 717 << true;
    QTest::newRow("height 769: bottom top 759-h is rejected")
        << bot << 1024 << 769 << 5 << 718 << false;
    QTest::newRow("bottom: x 0 is rejected") << bot << 1024 << 769 << 0 << 600 << false;
  }
  void bandBounds() {
    QFETCH(int, band);
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, taken);
    const int w = 41, h = 41;
    Replay replay{x, y};
    const auto places = ScatterBand(TBand(band), 1, W, H, w, h, replay.Generator());
    QCOMPARE(places.size(), size_t(1));
    // A rejected pair must still end in one place somewhere else in the band, so the count is 1 in
    // both cases and only the position tells the outcome.
    QCOMPARE(places[0] == QPoint(x, y), taken);
  }

  // A band that cannot take all its markers still returns, full: no place in it passes any more.
  void crowdedBandReturnsFull_data() {
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("top band of 320 x 240") << int(TBand::Top) << 320 << 240 << 41 << 41;
    QTest::newRow("middle band of 320 x 240") << int(TBand::Middle) << 320 << 240 << 41 << 41;
    QTest::newRow("bottom band of 320 x 240") << int(TBand::Bottom) << 320 << 240 << 41 << 41;
    // Here t is 41, so the top can only be 0. Neighbours in one row need 42 columns between their
    // left edges and x runs from 1 to 983, so at most 24 of the 40 markers fit.
    QTest::newRow("band a single template high") << int(TBand::Top) << 1024 << 123 << 41 << 41;
  }
  void crowdedBandReturnsFull() {
    QFETCH(int, band);
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, w);
    QFETCH(int, h);
    const auto places = ScatterBand(TBand(band), 40, W, H, w, h, Random);
    QVERIFY(!places.empty());
    QVERIFY(places.size() < 40);
    const BandRows rows = Rows(TBand(band), W, H, w, h);
    for (int y = rows.minY; y <= rows.maxY; ++y)
      for (int x = rows.minX; x <= rows.maxX; ++x) {
        // RejectedNextTo knows only placed footprints, so the ban on (0, 0) is added here. It
        // matters in the top band alone, as the other two start at x = 1.
        bool rejected = (x == 0 && y == 0);
        for (const QPoint& p : places)
          rejected = rejected || RejectedNextTo(x - p.x(), y - p.y(), w, h);
        if (!rejected) QFAIL(qPrintable(QStringLiteral("(%1, %2) still free").arg(x).arg(y)));
      }
  }

  void noRoomPlacesNothing_data() {
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    // A width of 30 puts the greatest x at 30 - 41 = -11. In the last row the width suffices, but
    // t is 33 and the top band would have to end at -8.
    QTest::newRow("window smaller than a template") << 30 << 30;
    QTest::newRow("window 0 x 0") << 0 << 0;
    QTest::newRow("window 1 x 1") << 1 << 1;
    QTest::newRow("band lower than a template") << 1024 << 100;
  }
  void noRoomPlacesNothing() {
    QFETCH(int, W);
    QFETCH(int, H);
    for (TBand band : {TBand::Top, TBand::Middle, TBand::Bottom})
      QVERIFY(ScatterBand(band, 40, W, H, 41, 41, Random).empty());
  }

  // In windows a few pixels small the templates round to no width or height. A footprint
  // without size still only goes where a draw can land: x < W, and in the top band y < t.
  void sizelessFootprintsStayWhereDrawsLand_data() {
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    // With w = 0 the limit W - w would allow x = 4, one column past a window 4 wide, while a draw
    // below W gives at most 3. Likewise h = 0 in a window 9 high gives t = 3, and the last row is
    // 2.
    QTest::newRow("middle band, no width") << int(TBand::Middle) << 4 << 241 << 0 << 13;
    QTest::newRow("bottom band, no width") << int(TBand::Bottom) << 4 << 241 << 0 << 13;
    QTest::newRow("top band, no height") << int(TBand::Top) << 20 << 9 << 2 << 0;
    QTest::newRow("top band, no size") << int(TBand::Top) << 3 << 6 << 0 << 0;
  }
  void sizelessFootprintsStayWhereDrawsLand() {
    QFETCH(int, band);
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, w);
    QFETCH(int, h);
    const int lastRow = TBand(band) == TBand::Top ? H / 3 - 1 : H - 1;
    const auto places = ScatterBand(TBand(band), 40, W, H, w, h, Random);
    QVERIFY(!places.empty());
    for (const QPoint& p : places) {
      QVERIFY2(p.x() <= W - 1, qPrintable(QStringLiteral("x = %1").arg(p.x())));
      QVERIFY2(p.y() <= lastRow, qPrintable(QStringLiteral("y = %1").arg(p.y())));
    }
  }

  void nothingForCountsOfZeroOrLess() {
    QVERIFY(ScatterBand(TBand::Top, 0, 1024, 768, 41, 41, Random).empty());
    QVERIFY(ScatterBand(TBand::Top, -5, 1024, 768, 41, 41, Random).empty());
  }

  // Real arrangements on the shown scene: counts, bounds, no shared pixel, sizes and pictures.
  void arrangedMarkersKeepTheRules_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("screen 1024 x 768") << QSize(1024, 768);
    QTest::newRow("window 1920 x 1080") << QSize(1920, 1080);
    QTest::newRow("height 769") << QSize(1024, 769);
  }
  void arrangedMarkersKeepTheRules() {
    QFETCH(QSize, size);
    CreateMoodscreen();
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    Form2->resize(size);
    Form2->LikedCount = Form2->IndifferentCount = Form2->DislikedCount = 40;
    for (int round = 0; round < 3; ++round) {
      // The sizes are read before ArrangeScene, because it scatters with the templates as it finds
      // them and then resizes them for the next time. The footprint comes from Image2 in all three
      // bands, and the bottom markers are expected in Image3's size.
      const int w = Form2->Image2->width(), h = Form2->Image2->height();
      const QSize middleSize = Form2->Image3->size();
      const QSize topSize = Form2->Image2->size();
      Form2->ArrangeScene();
      const struct {
        TBand band;
        const TMarks& marks;
        const TImage* picture;
        QSize size;
      } bands[] = {{TBand::Top, Form2->TopMarks, Form2->Image2, topSize},
                   {TBand::Middle, Form2->MiddleMarks, Form2->Image3, middleSize},
                   {TBand::Bottom, Form2->BottomMarks, Form2->Image4, middleSize}};
      for (const auto& b : bands) {
        const BandRows rows = Rows(b.band, size.width(), size.height(), w, h);
        QVector<QRect> rects;
        for (int k = 1; k <= 40; ++k) {
          const TImage* mark = b.marks[k];
          QVERIFY(mark);
          QVERIFY(mark->isVisible() && mark->Stretch() && !mark->Transparent());
          QCOMPARE(mark->parentWidget(), Form2);
          QCOMPARE(mark->size(), b.size);
          QVERIFY(mark->Picture() == b.picture->Picture());
          QVERIFY(mark->x() >= rows.minX && mark->x() <= rows.maxX);
          QVERIFY(mark->y() >= rows.minY && mark->y() <= rows.maxY);
          QVERIFY(mark->pos() != QPoint(0, 0));
          // The rectangle takes the footprint's size rather than the marker's own, since the
          // spacing is kept between footprints.
          rects << QRect(mark->pos(), QSize(w, h));
        }
        // Touching is no overlap here: a rectangle at x = 100 and 41 wide ends at column 140, so a
        // higher neighbour at 141 does not intersect it.
        for (int i = 0; i < rects.size(); ++i)
          for (int j = i + 1; j < rects.size(); ++j) QVERIFY(!rects[i].intersects(rects[j]));
      }
    }
  }

  void smallerCountLeavesNoOldMarker() {
    CreateMoodscreen();
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    Form2->LikedCount = Form2->IndifferentCount = Form2->DislikedCount = 40;
    Form2->ArrangeScene();
    // A QPointer turns null when its object is destroyed. No event loop runs before the check, so
    // the marker must be deleted at once; deleteLater would leave it alive.
    QPointer<TImage> old = Form2->MiddleMarks[40];
    Form2->LikedCount = 10, Form2->IndifferentCount = 5, Form2->DislikedCount = -3;
    Form2->ArrangeScene();
    QVERIFY(old.isNull());
    QCOMPARE(Form2->findChildren<TImage*>().size(), 4 + 10 + 5);
    for (const TMarks* marks : {&Form2->TopMarks, &Form2->MiddleMarks, &Form2->BottomMarks}) {
      const int count = marks == &Form2->TopMarks ? 10 : marks == &Form2->MiddleMarks ? 5 : 0;
      for (int k = 1; k <= 40; ++k) QCOMPARE((*marks)[k] != nullptr, k <= count);
    }
  }

  // A crowded scene returns with what fitted, held in the arrays from entry 1 upward, so the
  // next scatter destroys exactly the markers shown.
  void crowdedSceneKeepsEveryMarkerInItsArray() {
    CreateMoodscreen();
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    Form2->resize(320, 240);
    Form2->LikedCount = Form2->IndifferentCount = Form2->DislikedCount = 40;
    for (const QSize footprint : {QSize(41, 41), QSize(77, 60)}) {
      // ArrangeScene scatters with the current template sizes, so this sets the footprint, and it
      // is repeated on each pass because arranging changes the sizes. At 77 x 60 the bottom band
      // has a single row left, y = 170.
      for (TImage* image : {Form2->Image2, Form2->Image3, Form2->Image4}) image->resize(footprint);
      Form2->ArrangeScene();
      int held = 0;
      for (const TMarks* marks : {&Form2->TopMarks, &Form2->MiddleMarks, &Form2->BottomMarks}) {
        int k = 1;
        while (k <= 40 && (*marks)[k]) ++k;
        // k stops at the first null entry, so k - 1 markers are held; the loop below makes sure
        // that none sits behind a gap.
        held += k - 1;
        for (; k <= 40; ++k) QVERIFY((*marks)[k] == nullptr);
      }
      QVERIFY(held > 0 && held < 120);
      QCOMPARE(Form2->findChildren<TImage*>().size(), 4 + held);
    }
  }

  // The scene's methods draw from the process-wide generator: a replayed sequence lands there.
  void methodsUseTheProcessWideGenerator() {
    CreateMoodscreen();
    Form2->resize(1024, 768);
    // Both calls take from one sequence, so their order decides who gets which pair: the top band
    // the first, the bottom band the second. At height 768 the bottom band starts at 522, so y =
    // 600 is valid there.
    Replay replay{300, 100, 500, 600};
    SetRandomSource(replay.Generator());
    Form2->ScatterTopBand(1);
    Form2->ScatterBottomBand(1);
    QCOMPARE(Form2->TopMarks[1]->pos(), QPoint(300, 100));
    QCOMPARE(Form2->BottomMarks[1]->pos(), QPoint(500, 600));
  }
};

QTEST_MAIN(TestScatter)
#include "tst_scatter.moc"
