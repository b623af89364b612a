// Values, sizes and settings at their limits: the chart lays out, paints and hit-tests without
// crashing, stalling or leaving its box. Run under the sanitizers, which also catch any
// out-of-range float-to-int conversion or division by zero.
#include <QtTest>
#include <cmath>
#include <limits>

#include "chart.h"
#include "checked.h"

namespace {

// Puts charts through one common path: build and size a chart, give it a series, usually with
// Fill, then let Exercise paint it and compare the layout with the hit test. The data functions
// supply the extreme input, one row for each run of the test. Exercise is called through CHECKED,
// so that a failure inside it also ends the test function. Where a case has a rule of its own,
// such as a least font size or a legend width, the test checks it after Exercise.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Gives the chart a single new series with the same label and colour on every point. The list is
// cleared before the series is attached, so the clearing cannot take the new one out. The series
// is returned for tests that go on to set its marks.
TBarSeries* Fill(TChart& chart, const QList<double>& values, const QString& label = {}) {
  auto* series = new TBarSeries(&chart);
  chart.ClearSeriesList();
  series->SetParentChart(&chart);
  for (double v : values) series->Add(v, label, clBlue);
  return series;
}

// Turns on depth, gradient, walls and legend lines together, so that their arithmetic runs on the
// extreme input too.
void SetTallyLook(TChart& chart) {
  chart.SetTitle(QStringLiteral("Results"), PixelFont("Arial", 19), clBlue);
  chart.SetChart3DPercent(30);
  chart.SetGradient(true, clMoneyGreen);
  chart.SetLeftWallSize(2);
  chart.SetBottomWallSize(1);
  chart.SetLegendColorWidth(20);
  chart.SetLegendDividingLines(true);
}

// Paints, presses every bar and checks that each drawn bar stays in the plot box.
void Exercise(TChart& chart) {
  QCOMPARE(chart.grab().isNull(), chart.size().isEmpty());  // Qt paints no empty widget
  const TChart::Layout layout = chart.CurrentLayout();
  QVERIFY(layout.ticks.size() <= 200);
  const QRect box = layout.Box().boundingRect();
  for (const BarGeometry& bar : layout.bars) {
    // A bar with an empty front has no centre to press, so it is left out of the checks below.
    if (bar.front.isEmpty()) continue;
    QVERIFY(layout.plot.contains(bar.front));
    // The top and side faces may lie outside the plot rectangle because of the depth, so they are
    // held to the bounds of the whole box instead. An empty face passes.
    for (const QPolygon& face : {bar.top, bar.side})
      QVERIFY(face.isEmpty() || box.contains(face.boundingRect()));
    // The centre of a front must lead back to its own bar, which also fails if the hit test finds
    // a neighbour there.
    QCOMPARE(chart.BarAt(bar.front.center()), bar.index);
  }
  QCOMPARE(chart.BarAt(QPoint(-5, -5)), -1);
}

}  // namespace

class TestChartExtremes : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this after every test function and data row. The charts have no parent and so
  // count as top-level widgets; each must be gone by now, or it would carry over into the next
  // row.
  void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

  void extremeValues_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("no points") << QList<double>{};
    QTest::newRow("one point") << QList<double>{7};
    QTest::newRow("all zero") << QList<double>{0, 0, 0};
    QTest::newRow("all equal") << QList<double>{5, 5, 5};
    QTest::newRow("all at the 32-bit maximum") << QList<double>{2147483647, 2147483647};
    QTest::newRow("32-bit minimum and maximum") << QList<double>{-2147483648.0, 2147483647, 0};
    QTest::newRow("one vote beside two billion") << QList<double>{1, 2147483647};
    QTest::newRow("all negative") << QList<double>{-3, -1, -2147483648.0};
    QTest::newRow("tiny fractions") << QList<double>{1e-9, 2e-9, 0};
    // The span from -1e308 to 1e308 is 2e308, more than a double can hold: subtracting the ends
    // gives infinity although each value is finite.
    QTest::newRow("beyond any count") << QList<double>{1e308, -1e308, 1};
    // 5e-324 is the smallest positive double. Dividing 1 by it overflows to infinity, so a test
    // for zero alone does not protect a scale computed that way.
    QTest::newRow("denormal") << QList<double>{5e-324, 0};
    // Comparisons with NaN are false in both directions, so a search for the least or greatest
    // value can depend on the order; 3 is the only finite value here.
    QTest::newRow("not numbers") << QList<double>{std::nan(""), kInf, -kInf, 3};
  }
  void extremeValues() {
    QFETCH(QList<double>, values);
    TChart chart(nullptr);
    SetTallyLook(chart);
    chart.resize(700, 400);
    Fill(chart, values);
    CHECKED(Exercise(chart));
    // Values that cannot be drawn still keep their bar and legend row, so positions in both lists
    // go on matching the points.
    QCOMPARE(chart.CurrentLayout().bars.size(), size_t(values.size()));
    QCOMPARE(chart.CurrentLayout().legendRows.size(), size_t(values.size()));
  }

  void zoomAtTheLimits_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("32-bit range") << QList<double>{-2147483648.0, 2147483647};
    QTest::newRow("one vote beside two billion") << QList<double>{1, 2147483647};
    QTest::newRow("all zero") << QList<double>{0, 0};
  }
  void zoomAtTheLimits() {
    QFETCH(QList<double>, values);
    TChart chart(nullptr);
    chart.resize(700, 400);
    Fill(chart, values);
    // Zoom ever deeper into the plot's top-left corner, until the chart refuses to go on.
    for (int i = 0; i < 60; ++i) {
      // The plot is read anew in each round, as the layout may have changed. Sixty zooms to an
      // eighth would magnify 2^180 times, far past the 53 bits of precision in a double, so the
      // limit is reached well before the loop ends.
      const QRect plot = chart.CurrentLayout().plot;
      chart.ZoomRect(QRect(plot.topLeft(), QSize(plot.width() / 8, plot.height() / 8)));
      CHECKED(Exercise(chart));
    }
    // A single undo must leave the zoomed state, however many zooms came before it.
    chart.UndoZoom();
    QVERIFY(!chart.IsZoomed());
  }

  void tinyAndHugeWidgets_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("0 x 0") << QSize(0, 0);
    QTest::newRow("1 x 1") << QSize(1, 1);
    QTest::newRow("3 x 3") << QSize(3, 3);
    QTest::newRow("a sliver across") << QSize(600, 6);
    QTest::newRow("a sliver down") << QSize(6, 600);
    QTest::newRow("legend only room") << QSize(120, 400);
    QTest::newRow("4000 x 3000") << QSize(4000, 3000);
  }
  void tinyAndHugeWidgets() {
    QFETCH(QSize, size);
    TChart chart(nullptr);
    SetTallyLook(chart);
    chart.resize(size);
    Fill(chart, {0, 5, -3});
    CHECKED(Exercise(chart));
    // Drags from the middle to one past the last column and row: for 600 x 6, from (300, 3) to
    // (600, 6). Nothing is compared afterwards; the drag only has to end without a crash.
    QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(size.width() / 2, size.height() / 2));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(size.width(), size.height()));
  }

  void settingsAtTheLimits_data() {
    QTest::addColumn<int>("value");
    // Written in hex and converted, because 2147483648 without its minus sign does not fit an int.
    QTest::newRow("32-bit minimum") << int(0x80000000);
    QTest::newRow("-1") << -1;
    QTest::newRow("0") << 0;
    QTest::newRow("32-bit maximum") << 2147483647;
  }
  void settingsAtTheLimits() {
    QFETCH(int, value);
    TChart chart(nullptr);
    chart.resize(700, 400);
    TBarSeries* series = Fill(chart, {3, 9}, QStringLiteral("label"));
    // All settings take the same limit at once, so a product or sum of two of them meets its worst
    // case as well. The label gives the marks and the legend text to measure at that font size.
    series->SetMarksFontSize(value);
    chart.SetLegendFontSize(value);
    chart.SetChart3DPercent(value);
    chart.SetLeftWallSize(value);
    chart.SetBottomWallSize(value);
    chart.SetLegendColorWidth(value);
    chart.SetView3D(value, value, value);
    chart.SetBackWallColor(value);
    CHECKED(Exercise(chart));
  }

  // Ten marks with no room at their size: those drawn smaller stay at 8 points or more, and the
  // search for room ends however little the chart holds.
  void crowdedMarksAtTheLimits_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QString>("label");
    QTest::newRow("32-bit maximum") << QSize(688, 300) << 2147483647.0 << 30 << QString();
    QTest::newRow("32-bit minimum") << QSize(688, 300) << -2147483648.0 << 30 << QString();
    QTest::newRow("a tiny window") << QSize(120, 100) << 2147483647.0 << 30 << QString();
    QTest::newRow("360 points") << QSize(1920, 1000) << 7.0 << 360 << QString();
    QTest::newRow("labels past any width") << QSize(700, 400) << 1.0 << 30 << QString(20000, u'W');
  }
  void crowdedMarksAtTheLimits() {
    QFETCH(QSize, size);
    QFETCH(double, value);
    QFETCH(int, fontSize);
    QFETCH(QString, label);
    TChart chart(nullptr);
    SetTallyLook(chart);
    chart.resize(size);
    // Round brackets make ten copies of the value; braces would make a list of the two numbers.
    // Equal values make bars of equal height, so their marks compete for the same places.
    TBarSeries* series = Fill(chart, QList<double>(10, value), label);
    series->SetMarksFontSize(fontSize);
    CHECKED(Exercise(chart));
    const TChart::Layout layout = chart.CurrentLayout();
    for (const BarGeometry& bar : layout.bars) {
      // A mark may be left out altogether; the limits on size and place hold only for those shown.
      if (bar.mark.isEmpty()) continue;
      QVERIFY(bar.markFont.pointSize() >= 8);
      QVERIFY(bar.markFont.pointSize() <= fontSize);
      QVERIFY(QRect(QPoint(0, 0), size).contains(bar.mark));
    }
  }

  // Ten answers at large legend fonts: every row shown keeps its caption, cut with "…" where it
  // does not fit, inside the legend.
  void aCaptionThatDoesNotFitIsElided_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<int>("step");  // answer i has i * step votes
    QTest::newRow("tally window, 60") << QSize(688, 343) << 60 << 7;
    QTest::newRow("tally window, 60, thousands") << QSize(688, 343) << 60 << 1000;
    QTest::newRow("tally window, 40, millions") << QSize(688, 343) << 40 << 1000000;
    QTest::newRow("least tally window, 60") << QSize(400, 190) << 60 << 7;
    QTest::newRow("least tally window, 30, thousands") << QSize(400, 190) << 30 << 1000;
    QTest::newRow("full HD, 60, millions") << QSize(1920, 970) << 60 << 1000000;
    QTest::newRow("full HD, 200, thousands") << QSize(1920, 970) << 200 << 1000;
  }
  void aCaptionThatDoesNotFitIsElided() {
    QFETCH(QSize, size);
    QFETCH(int, fontSize);
    QFETCH(int, step);
    TChart chart(nullptr);
    SetTallyLook(chart);
    chart.SetLegendFont(PixelFont("Arial", 21), clBlack);
    chart.resize(size);
    auto* series = new TBarSeries(&chart);
    series->SetParentChart(&chart);
    QStringList labels;
    for (int i = 1; i <= 10; ++i) {
      labels << QStringLiteral("Ответ номер %1").arg(i);
      series->Add(i * step, labels.back(), clBlue);
    }
    // Set after the font and the points, so this size takes the place of the 21 pixels given
    // above.
    chart.SetLegendFontSize(fontSize);
    CHECKED(Exercise(chart));
    // With CHART_PICTURES naming a folder, each row also saves its picture there to look at; the
    // checks are the same either way.
    if (qEnvironmentVariableIsSet("CHART_PICTURES"))
      chart.grab().save(QStringLiteral("%1/legend-%2.png")
                            .arg(qEnvironmentVariable("CHART_PICTURES"), QTest::currentDataTag()));
    const TChart::Layout layout = chart.CurrentLayout();
    // The legend may show fewer than ten rows, so only those present are checked, but at least one
    // must be. Row r is compared with label r, which relies on the rows keeping the order in which
    // the points were added.
    QVERIFY(!layout.legendEntries.empty());
    for (size_t r = 0; r < layout.legendEntries.size(); ++r) {
      const LegendEntry& e = layout.legendEntries[r];
      const QString& shown = e.labelText.text;
      // Either the whole caption or a true beginning of it: for "Ответ но…" the last character is
      // cut off and "Ответ но" must start the label of that same row.
      QVERIFY2(shown == labels[int(r)] ||
                   (shown.endsWith(u'…') && labels[int(r)].startsWith(shown.chopped(1))),
               qPrintable(QStringLiteral("row %1 shows \"%2\"").arg(r).arg(shown)));
      QVERIFY(layout.legend.contains(e.label));
    }
  }

  void longLabelsAreElidedInTheLegend() {
    TChart chart(nullptr);
    chart.resize(800, 400);
    Fill(chart, {1, 2}, QString(20000, u'W'));
    chart.SetLegendFontSize(2147483647);
    CHECKED(Exercise(chart));
    const TChart::Layout layout = chart.CurrentLayout();
    // 400 is half the chart's width of 800: neither the label's length nor the font size may push
    // the legend past it.
    QVERIFY(layout.legend.width() <= 400);
  }
};

// Supplies a main that creates the QApplication, which must exist before any chart widget does.
QTEST_MAIN(TestChartExtremes)
#include "tst_chart_extremes.moc"
