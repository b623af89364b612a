// Zooming by dragging on the plot, and the ways back: a drag up or left, Escape, a double click.
// Geometry is read from the layout before and after, so the zoom is checked where it is drawn.
#include <QtTest>

#include "chart.h"

namespace {

// Drives a chart's zoom with synthetic mouse and key events and reads the outcome from its layout.
// Fill loads the bars, ZoomDrag picks a drag that starts off the bars, and Drag plays it as press,
// moves and release. Most checks take a layout before the drag and compare it with the one after,
// using the axis maps or SameBars. The tests cover the zoom itself, the ways to undo or cancel it,
// its survival through new data and a new size, and the animated form, which must end where the
// plain one does.
void Fill(TChart& chart, const QList<double>& values) {
  auto* series = new TBarSeries(&chart);
  chart.ClearSeriesList();
  series->SetParentChart(&chart);
  for (int i = 0; i < values.size(); ++i) series->Add(values[i], QString(), clBlue);
}

// sendEvent delivers the event before it returns, so the chart's drag state can be checked on the
// next line. The held buttons are passed in because a move with none of them is no drag.
void Move(QWidget& widget, QPoint pos, Qt::MouseButtons buttons) {
  QMouseEvent event(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

// Moves through the midpoint first, so the chart sees a drag under way before it sees its end.
void Drag(TChart& chart, QPoint from, QPoint to) {
  QTest::mousePress(&chart, Qt::LeftButton, {}, from);
  Move(chart, (from + to) / 2, Qt::LeftButton);
  Move(chart, to, Qt::LeftButton);
  QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
}

// Compares the fronts alone, which is where both a zoom and its undoing show. The count is checked
// first, as the loop indexes both lists.
bool SameBars(const TChart::Layout& a, const TChart::Layout& b) {
  if (a.bars.size() != b.bars.size()) return false;
  for (size_t k = 0; k < a.bars.size(); ++k)
    if (a.bars[k].front != b.bars[k].front) return false;
  return true;
}

// From above the first bar's top, past the middle of the plot: empty where it starts.
std::pair<QPoint, QPoint> ZoomDrag(const TChart::Layout& layout) {
  // Three pixels inside the corner: surely on the plot, and above the first bar as long as that
  // bar does not reach the top of the scale.
  const QPoint from = layout.plot.topLeft() + QPoint(3, 3);
  return {from, layout.plot.center() + QPoint(40, 40)};
}

// The point of the plot nearest `target` that no bar covers.
QPoint EmptyPointNear(const TChart& chart, QPoint target) {
  const QRect plot = chart.CurrentLayout().plot;
  // This corner is also the answer when bars cover every point tried.
  QPoint best = plot.topLeft();
  int bestDistance = INT_MAX;
  // Tries every fourth pixel in both directions, starting two pixels inside the edge, so the
  // result is the nearest of those points and not of all pixels.
  for (int y = plot.top() + 2; y < plot.bottom() - 1; y += 4) {
    for (int x = plot.left() + 2; x < plot.right() - 1; x += 4) {
      const int distance = (QPoint(x, y) - target).manhattanLength();
      // The cheap distance test comes first, so BarAt is asked only about points that would
      // improve the result. Of equally near points the first found stays.
      if (distance < bestDistance && chart.BarAt({x, y}) < 0) {
        best = {x, y};
        bestDistance = distance;
      }
    }
  }
  return best;
}

}  // namespace

class TestChartZoom : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

  void dragDownAndRightZoomsIntoTheRectangle() {
    TChart chart(nullptr);
    chart.resize(800, 500);
    Fill(chart, {10, 40, 25, 5});
    const TChart::Layout before = chart.CurrentLayout();
    const auto [from, to] = ZoomDrag(before);
    // Checked up front, so that a start on a bar is not mistaken for a zoom that failed.
    QCOMPARE(chart.BarAt(from), -1);

    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    Move(chart, to, Qt::LeftButton);
    QVERIFY(chart.IsDragging());
    QCOMPARE(chart.RubberBand(), QRect(from, to));  // drawn while dragging
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    QVERIFY(!chart.IsDragging());
    QVERIFY(chart.IsZoomed());

    // The dragged rectangle now fills the plot.
    const TChart::Layout after = chart.CurrentLayout();
    // The old maps tell which values lay under the dragged corners; those must now be the edges of
    // the view.
    QCOMPARE(after.view.x0, before.xMap.ToValue(from.x()));
    // Pixels grow downwards and values upwards, so the start of the drag, at the top, gives the
    // upper limit v1.
    QCOMPARE(after.view.v1, before.yMap.ToValue(from.y()));
    // The last dragged pixel belongs to the rectangle, so the view ends where the next one begins:
    // a drag ending at x = 440 runs up to the value at 441. The same holds for y below.
    QCOMPARE(after.view.x1, before.xMap.ToValue(to.x() + 1));
    QCOMPARE(after.view.v0, before.yMap.ToValue(to.y() + 1));
    QVERIFY(after.bars[1].front.width() > before.bars[1].front.width());
    for (const BarGeometry& bar : after.bars) {
      QVERIFY(bar.front.isEmpty() || after.plot.contains(bar.front));
      for (const QPolygon& face : {bar.top, bar.side})
        QVERIFY(face.isEmpty() || after.Box().boundingRect().contains(face.boundingRect()));
    }
    // What is drawn is what is pressed, zoomed too.
    QVERIFY(after.bars[0].front.isEmpty());  // 10 lies below the zoomed window
    QCOMPARE(chart.BarAt(after.bars[1].front.center()), 1);
  }

  void zoomIsUndone_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("drag up and left") << "drag back";
    QTest::newRow("drag up only") << "drag up";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("double click on empty plot") << "double click";
    QTest::newRow("UndoZoom") << "call";
  }
  // The row's text picks one of the branches below; a new row needs a branch of its own, or the
  // zoom stays and the test fails.
  void zoomIsUndone() {
    QFETCH(QString, how);
    TChart chart(nullptr);
    chart.resize(800, 500);
    Fill(chart, {10, 40, 25, 5});
    const TChart::Layout before = chart.CurrentLayout();
    const auto [from, to] = ZoomDrag(before);
    Drag(chart, from, to);
    QVERIFY(chart.IsZoomed());

    const QRect plot = chart.CurrentLayout().plot;
    // Looked for in the zoomed layout, where the bars now stand, and near the bottom right to
    // leave 60 pixels for a drag up and left.
    const QPoint empty = EmptyPointNear(chart, plot.bottomRight());
    if (how == "drag back") Drag(chart, empty, empty - QPoint(60, 60));
    // No sideways movement at all: going up is enough to undo the zoom.
    if (how == "drag up") Drag(chart, empty, empty - QPoint(0, 60));
    if (how == "escape") QTest::keyClick(&chart, Qt::Key_Escape);
    if (how == "double click") {
      QCOMPARE(chart.BarAt(empty), -1);
      QTest::mouseDClick(&chart, Qt::LeftButton, {}, empty);
      QTest::mouseRelease(&chart, Qt::LeftButton, {}, empty);
    }
    if (how == "call") chart.UndoZoom();
    QVERIFY(!chart.IsZoomed());
    // The flag alone is not enough; the bars must also be back where they were.
    QVERIFY(SameBars(chart.CurrentLayout(), before));
  }

  void shortDragIsNoZoom() {
    TChart chart(nullptr);
    chart.resize(800, 500);
    Fill(chart, {10, 40});
    const QPoint from = chart.CurrentLayout().plot.topLeft() + QPoint(3, 3);
    // Two pixels across are too few although 30 down are plenty. The next drag swaps the two, so
    // each direction has to be long enough on its own.
    Drag(chart, from, from + QPoint(2, 30));
    QVERIFY(!chart.IsZoomed());
    Drag(chart, from, from + QPoint(30, 2));
    QVERIFY(!chart.IsZoomed());
  }

  void escapeDuringADragCancelsIt() {
    TChart chart(nullptr);
    chart.resize(800, 500);
    Fill(chart, {10, 40});
    const auto [from, to] = ZoomDrag(chart.CurrentLayout());
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    Move(chart, to, Qt::LeftButton);
    QTest::keyClick(&chart, Qt::Key_Escape);
    QVERIFY(!chart.IsDragging());
    // The button is still down after Escape, so its release arrives later and must not complete
    // the cancelled zoom.
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    QVERIFY(!chart.IsZoomed());
  }

  void zoomSurvivesARebuildAndAResize() {
    TChart chart(nullptr);
    chart.resize(800, 500);
    Fill(chart, {10, 40, 25});
    const auto [from, to] = ZoomDrag(chart.CurrentLayout());
    Drag(chart, from, to);
    const ViewWindow view = chart.CurrentLayout().view;
    Fill(chart, {11, 40, 25});
    chart.resize(600, 300);
    QVERIFY(chart.IsZoomed());
    // The view is kept in values and not in pixels, so its upper edge stays the same on a smaller
    // chart with a new first bar.
    QCOMPARE(chart.CurrentLayout().view.v1, view.v1);
  }

  void animatedZoomEndsWhereTheDragSays() {
    TChart plain(nullptr), animated(nullptr);
    for (TChart* chart : {&plain, &animated}) {
      chart->resize(800, 500);
      Fill(*chart, {10, 40, 25, 5});
    }
    // Only this chart is animated and shown; the other jumps straight to the result and serves as
    // the reference.
    animated.SetAnimatedZoom(true);
    animated.show();
    QVERIFY(QTest::qWaitForWindowExposed(&animated));
    // Both charts have the same size and data, so points taken from one layout fit the other.
    const auto [from, to] = ZoomDrag(plain.CurrentLayout());
    Drag(plain, from, to);
    Drag(animated, from, to);
    // The chart counts as zoomed from the release on, while the picture is still on its way.
    QVERIFY(animated.IsZoomed());
    QVERIFY(animated.IsZoomAnimating());
    // Keeps the event loop running until the animation ends; before that the bars are between the
    // two layouts.
    QTRY_VERIFY(!animated.IsZoomAnimating());
    QVERIFY(SameBars(animated.CurrentLayout(), plain.CurrentLayout()));

    const TChart::Layout zoomed = animated.CurrentLayout();
    animated.UndoZoom();
    QVERIFY(!animated.IsZoomed());
    QTRY_VERIFY(!animated.IsZoomAnimating());
    plain.UndoZoom();
    QVERIFY(SameBars(animated.CurrentLayout(), plain.CurrentLayout()));
    // Without this, an undo that left both charts zoomed alike would go unnoticed by the
    // comparison above.
    QVERIFY(!SameBars(animated.CurrentLayout(), zoomed));
  }
};

QTEST_MAIN(TestChartZoom)
#include "tst_chart_zoom.moc"
