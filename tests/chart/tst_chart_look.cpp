// The chart as the tally window sets it up, at the sizes it is seen: the drawn parts keep inside
// the widget and apart from each other. With VM_CHART_SNAPSHOTS set to a folder, each case is
// also saved there as a PNG for a person to look at.
#include <QtTest>

#include "chart.h"
#include "checked.h"

namespace {

// Sets up charts with the tally window's look and checks the geometry of their layout, with no
// window shown. The first test takes several sizes and sets of counts and requires title, box,
// legend and marks to keep clear of each other. The second drags a zoom rectangle with mouse
// events and checks that the enlarged bars are still clipped to the box. The data must be complete
// before CurrentLayout is read, as the checks work on that copy. Both tests pass their charts to
// Snapshot, which does nothing unless a folder is set.
void SetTallyLook(TChart& chart) {
  chart.SetTitle(QString::fromUtf8("Результаты голосования"), PixelFont("Arial", 19), clBlue);
  chart.SetChart3DPercent(30);
  chart.SetView3D(315, 360, 0);
  chart.SetGradient(true, clMoneyGreen);
  chart.SetBackWallColor(clWhite);
  chart.SetLeftWallSize(2);
  chart.SetBottomWallSize(1);
  chart.SetLegendColorWidth(20);
  chart.SetLegendDividingLines(true);
  chart.SetLegendFont(PixelFont("Arial", 21), clBlack);
  chart.SetTopAxisLabelsFont(PixelFont("Arial", 11), clGreen);
  chart.SetAnimatedZoom(true);
}

// The folder must already exist: saving does not create it, and a failed save fails the check.
void Snapshot(QWidget& widget, const QString& name) {
  const QString folder = qEnvironmentVariable("VM_CHART_SNAPSHOTS");
  if (!folder.isEmpty()) QVERIFY(widget.grab().save(folder + "/" + name + ".png"));
}

}  // namespace

class TestChartLook : public QObject {
  Q_OBJECT
 private slots:
  void drawnPartsStayApart_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("fontSize");
    // A zero count still needs its mark above the bar, though the bar itself has no height to
    // speak of.
    QTest::newRow("start-up: two zero bars") << QSize(688, 300) << QList<double>{0, 0} << 16;
    QTest::newRow("a vote under way") << QSize(688, 300) << QList<double>{3, 7, 1} << 16;
    QTest::newRow("ten answers full screen")
        << QSize(1920, 1000) << QList<double>{12, 30, 7, 0, 22, 18, 5, 9, 14, 25} << 20;
    QTest::newRow("a corrected negative count") << QSize(688, 300) << QList<double>{-5, 4} << 16;
    QTest::newRow("only negative counts") << QSize(688, 300) << QList<double>{-5, -12} << 16;
    QTest::newRow("32-bit extremes")
        << QSize(800, 400) << QList<double>{2147483647.0, -2147483648.0, 1} << 12;
  }
  void drawnPartsStayApart() {
    QFETCH(QSize, size);
    QFETCH(QList<double>, values);
    QFETCH(int, fontSize);
    TChart chart(nullptr);
    SetTallyLook(chart);
    chart.resize(size);
    auto* series = new TBarSeries(&chart);
    series->SetParentChart(&chart);
    series->SetMarksFontSize(fontSize);
    chart.SetLegendFontSize(fontSize);
    const TColor colors[] = {0x0000FF, 0x0080FF, 0xFF0000, 0x00C000, 0x00FFFF,
                             0x800080, 0x808000, 0x404040, 0xFF00FF, 0x008080};
    for (int i = 0; i < values.size(); ++i)
      series->Add(values[i], QString::fromUtf8("Ответ %1: %2").arg(i + 1).arg(values[i]),
                  colors[i % 10]);

    // Read only after the last Add, and from a chart that was never shown; the layout does not
    // depend on a paint.
    const TChart::Layout layout = chart.CurrentLayout();
    const QRect widget(QPoint(0, 0), size);
    QVERIFY(!layout.plot.isEmpty());
    QVERIFY(widget.contains(layout.Box().boundingRect()));
    QVERIFY(!layout.title.intersects(layout.Box().boundingRect()));
    // The legend belongs to the right of the box, depth included, and not merely beside the plot.
    QVERIFY(layout.legend.left() > layout.Box().boundingRect().right());
    QCOMPARE(layout.bars.size(), size_t(values.size()));
    for (const BarGeometry& bar : layout.bars) {
      // QRect::contains is false for a null rectangle, so this also demands that every bar has a
      // mark.
      QVERIFY(widget.contains(bar.mark));
      QVERIFY(layout.Box().boundingRect().contains(bar.top.boundingRect()));
      QVERIFY(!bar.mark.intersects(layout.legend));
      // Marks stand above a bar that goes up and below one that goes down; zero counts as up.
      // bar.index leads back to the value the bar was made from.
      if (values[bar.index] >= 0)
        QVERIFY(bar.mark.bottom() < bar.front.top());
      else
        QVERIFY(bar.mark.top() > bar.front.bottom());
    }
    // Neighbours may not share even one pixel column, because right() is the last column inside a
    // QRect.
    for (size_t k = 1; k < layout.bars.size(); ++k)
      QVERIFY(layout.bars[k].front.left() > layout.bars[k - 1].front.right());
    // The row's name becomes a file name by turning each run of other characters into one dash:
    // "start-up: two zero bars" gives "start-up-two-zero-bars".
    CHECKED(Snapshot(chart, QString::fromLatin1(QTest::currentDataTag())
                                .replace(QRegularExpression("[^a-z0-9]+"), "-")));
  }

  // A drag under way shows its rubber band; the zoomed chart keeps every face inside the box.
  void zoomedChartStaysInItsBox() {
    TChart chart(nullptr);
    SetTallyLook(chart);
    // The tally look turns animation on; it is off here so that the layout read right after the
    // release is already the final one.
    chart.SetAnimatedZoom(false);
    chart.resize(800, 450);
    auto* series = new TBarSeries(&chart);
    series->SetParentChart(&chart);
    series->SetMarksFontSize(14);
    chart.SetLegendFontSize(14);
    // Multiplication and remainder come before the sum, so the values are 4, 11, 7, 14 and 10:
    // uneven bars, some of which reach out of the zoomed window.
    for (int i = 0; i < 5; ++i)
      series->Add(4 + 7 * i % 11, QString::fromUtf8("Ответ %1").arg(i + 1), 0x2050E0 + 0x3000 * i);
    const TChart::Layout before = chart.CurrentLayout();
    const QPoint from = before.plot.topLeft() + QPoint(3, 3);
    const QPoint to = before.plot.center() + QPoint(60, 40);
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    // The event is built by hand so that it reports the left button as held, which marks it as
    // part of a drag. The button that caused it is none, as for any move.
    QMouseEvent move(QEvent::MouseMove, to, chart.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(&chart, &move);
    // Taken between press and release, the one moment at which the rubber band exists.
    CHECKED(Snapshot(chart, "dragging"));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    QVERIFY(chart.IsZoomed());
    const TChart::Layout after = chart.CurrentLayout();
    const QRect box = after.Box().boundingRect();
    for (const BarGeometry& bar : after.bars) {
      // Bars wholly outside the zoomed window have an empty front, which contains() would reject.
      QVERIFY(bar.front.isEmpty() || after.plot.contains(bar.front));
      for (const QPolygon& face : {bar.top, bar.side})
        QVERIFY(face.isEmpty() || box.contains(face.boundingRect()));
    }
    CHECKED(Snapshot(chart, "zoomed"));
  }
};

QTEST_MAIN(TestChartLook)
#include "tst_chart_look.moc"
