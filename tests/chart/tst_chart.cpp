// The chart's series list, point order, mark texts, legend rows and font sizes, read from the
// layout that the chart both paints and hit-tests.
#include <QtTest>

#include "chart.h"
#include "sysutils.h"

namespace {

// What the tally window does after every vote: a new series, the old ones off, points added.
TBarSeries* Rebuild(TChart& chart, const QList<double>& values, const QStringList& labels = {}) {
  // The new series is created first, as a child of the chart but not yet in its list, so
  // ClearSeriesList removes the old ones and leaves this one alone.
  auto* series = new TBarSeries(&chart);
  chart.ClearSeriesList();
  series->SetParentChart(&chart);
  series->SetMarksFontSize(16);
  chart.SetLegendFontSize(16);
  // Points beyond the given labels are named A1, A2 and so on; an empty string inside labels stays
  // empty, which lets a test ask for a mark that shows its value.
  for (int i = 0; i < values.size(); ++i)
    series->Add(values[i], i < labels.size() ? labels[i] : QStringLiteral("A%1").arg(i + 1),
                0x0000FF + i * 0x202000);
  return series;
}

QString Grouped(const QString& digits) {
  // "1,234,567" with the separator this system uses.
  return QString(digits).replace(u',', QLocale::system().groupSeparator());
}

}  // namespace

// Each test builds its own chart without a parent. Where geometry or texts matter it reads
// CurrentLayout; single pixels are looked at only in drawnColourIsTheLow24Bits. A slot ending in
// _data fills the table from which the slot of the same name is run, once per row.
class TestChart : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this after every test function and row. The charts are locals without a parent,
  // so one that outlived its test would still be listed here as a top-level widget.
  void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

  void markText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");
    QTest::newRow("label shown as given")
        << 3.0 << QString::fromUtf8("Да: 3") << QString::fromUtf8("Да: 3");
    QTest::newRow("label wins over value") << 1234567.0 << "Yes"
                                           << "Yes";
    QTest::newRow("empty label: grouped value") << 1234567.0 << "" << Grouped("1,234,567");
    QTest::newRow("empty label: zero") << 0.0 << ""
                                       << "0";
    QTest::newRow("empty label: negative grouped")
        << -2147483648.0 << "" << Grouped("-2,147,483,648");
    QTest::newRow("empty label: up to three decimals")
        << 1234.5678 << "" << Grouped("1,234.568").replace(u'.', QLocale::system().decimalPoint());
    QTest::newRow("blank label is a label") << 5.0 << " "
                                            << " ";
  }
  void markText() {
    QFETCH(double, value);
    QFETCH(QString, label);
    QFETCH(QString, expected);
    TChart chart(nullptr);
    chart.resize(600, 400);
    TBarSeries* series = Rebuild(chart, {value}, {label});
    // The series' own answer and the text placed in the layout must agree, because the layout is
    // what gets painted.
    QCOMPARE(series->MarkText(0), expected);
    QCOMPARE(chart.CurrentLayout().bars.at(0).markText.text, expected);
  }

  void rebuildKeepsOnlyTheNewSeries() {
    TChart chart(nullptr);
    auto* first = new TBarSeries(&chart);
    QCOMPARE(first->parent(), &chart);
    QVERIFY(first->MarksVisible());
    QCOMPARE(first->Count(), 0);
    QVERIFY(chart.SeriesList().isEmpty());  // owned, but not on the chart until attached
    first->SetParentChart(&chart);
    QCOMPARE(first->ParentChart(), &chart);

    // A QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching freed memory.
    QPointer<TBarSeries> old = first;
    TBarSeries* next = Rebuild(chart, {1, 2});
    QVERIFY(old.isNull());  // taken off and deleted at once
    QCOMPARE(chart.SeriesList(), QList<TBarSeries*>{next});
    QCOMPARE(next->ParentChart(), &chart);

    // A series created before the list is emptied survives the emptying: that is the rebuild.
    for (int i = 0; i < 100000; ++i) Rebuild(chart, {double(i), 1});
    // findChildren also sees series that the chart owns but no longer lists, so a rebuild that
    // took old series off without deleting them would be caught here.
    QCOMPARE(chart.findChildren<TBarSeries*>().size(), 1);
    QCOMPARE(chart.SeriesList().size(), 1);
  }

  // Covers four ways off a chart: detaching, deleting, moving to another chart, and the
  // destruction of the chart itself. After each, the side that is still alive must hold no pointer
  // to the other.
  void seriesLeavesTheChartEveryWay() {
    TChart chart(nullptr);
    auto* detached = new TBarSeries(&chart);
    detached->SetParentChart(&chart);
    detached->SetParentChart(nullptr);
    QVERIFY(chart.SeriesList().isEmpty());
    QCOMPARE(detached->ParentChart(), nullptr);

    auto* deleted = new TBarSeries(&chart);
    deleted->SetParentChart(&chart);
    delete deleted;
    QVERIFY(chart.SeriesList().isEmpty());

    TChart other(nullptr);
    auto* moved = new TBarSeries(&chart);
    moved->SetParentChart(&chart);
    moved->SetParentChart(&other);
    QVERIFY(chart.SeriesList().isEmpty());
    QCOMPARE(other.SeriesList(), QList<TBarSeries*>{moved});

    // A series owned elsewhere outlives the chart it was on.
    TBarSeries outside(nullptr);
    {
      TChart shortLived(nullptr);
      outside.SetParentChart(&shortLived);
    }
    QCOMPARE(outside.ParentChart(), nullptr);
  }

  void barsFollowTheOrderOfAdding() {
    TChart chart(nullptr);
    chart.resize(800, 400);
    TBarSeries* series = Rebuild(chart, {5, 1, 3});
    const TChart::Layout layout = chart.CurrentLayout();
    QCOMPARE(layout.bars.size(), size_t(3));
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(layout.bars[i].index, i);
      QCOMPARE(layout.bars[i].color, ToQColor(series->Color(i)));
      // QRect::right() is the last column inside the rectangle, so the strict comparison means
      // that two fronts share no column.
      if (i > 0) QVERIFY(layout.bars[i].front.left() > layout.bars[i - 1].front.right());
    }
    // Heights in proportion to the values, all from one zero line.
    QCOMPARE(layout.bars[0].front.bottom(), layout.bars[1].front.bottom());
    // An error of one pixel in the height of the bar of value 1 counts five times here, hence the
    // tolerance of 5.
    QVERIFY(qAbs(layout.bars[0].front.height() - 5 * layout.bars[1].front.height()) <= 5);
    QVERIFY(layout.bars[2].front.height() > layout.bars[1].front.height());
  }

  void drawnColourIsTheLow24Bits_data() {
    QTest::addColumn<int>("color");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("clBlue") << int(clBlue) << QColor(0, 0, 255);
    QTest::newRow("clRed") << int(clRed) << QColor(255, 0, 0);
    // The top byte 7F is dropped; of the remaining 00FF00 the middle byte is green.
    QTest::newRow("high byte ignored") << 0x7F00FF00 << QColor(0, 255, 0);
    // As a bit pattern -1 is 0xFFFFFFFF, whose low 24 bits are all set.
    QTest::newRow("-1 is white") << -1 << QColor(255, 255, 255);
    // Only the topmost bit is set, so the low 24 bits are all zero.
    QTest::newRow("32-bit minimum is black") << int(0x80000000) << QColor(0, 0, 0);
  }
  void drawnColourIsTheLow24Bits() {
    QFETCH(int, color);
    QFETCH(QColor, expected);
    TChart chart(nullptr);
    chart.resize(600, 400);
    // Rebuilt without points, so that the only bar is the one added next with the row's colour
    // instead of a colour chosen by Rebuild.
    auto* series = Rebuild(chart, {});
    series->Add(10, "x", color);
    const QImage image = chart.grab().toImage();
    // The centre lies away from the edges of the face, so the pixel read there belongs to its
    // fill.
    const QPoint centre = chart.CurrentLayout().bars.at(0).front.center();
    QCOMPARE(image.pixelColor(centre), expected);
  }

  void legendRowsInOrder() {
    TChart chart(nullptr);
    chart.resize(900, 600);
    // Unsorted values, a zero and an empty label: the legend must neither reorder the points nor
    // skip one.
    Rebuild(chart, {12, 1234567, 0}, {"Nyet", "Da", ""});
    const TChart::Layout layout = chart.CurrentLayout();
    QCOMPARE(layout.legendRows.size(), size_t(3));
    const QStringList values = {"12", Grouped("1,234,567"), "0"};
    const QStringList labels = {"Nyet", "Da", ""};
    for (int r = 0; r < 3; ++r) {
      const LegendEntry& e = layout.legendEntries[r];
      QCOMPARE(e.valueText.text, values[r]);
      QCOMPARE(e.labelText.text, labels[r]);
      QVERIFY(e.box.right() < e.value.left());
      QVERIFY(e.value.right() < e.label.left());  // the blank between value and label
      QVERIFY(layout.legendRows[r].contains(e.box));
      // QRect::bottom() is the last pixel row inside the rectangle, so plus one means that
      // consecutive rows touch without gap or overlap.
      if (r > 0) QCOMPARE(layout.legendRows[r].top(), layout.legendRows[r - 1].bottom() + 1);
    }
    QVERIFY(layout.legend.left() > layout.Box().boundingRect().right());  // right of the plot
  }

  void legendRowsThatDoNotFitAreLeftOutFromTheEnd_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("fontSize");
    QTest::newRow("tall chart: all ten") << 700 << 16;
    QTest::newRow("short chart") << 200 << 16;
    QTest::newRow("big font") << 500 << 40;
    QTest::newRow("too short for one row") << 40 << 16;
  }
  void legendRowsThatDoNotFitAreLeftOutFromTheEnd() {
    QFETCH(int, height);
    QFETCH(int, fontSize);
    TChart chart(nullptr);
    chart.resize(900, height);
    QList<double> values;
    QStringList labels;
    for (int i = 0; i < 10; ++i) {
      values << i;
      labels << QStringLiteral("answer %1").arg(i);
    }
    Rebuild(chart, values, labels);
    chart.SetLegendFontSize(fontSize);
    const TChart::Layout layout = chart.CurrentLayout();
    const size_t rows = layout.legendRows.size();
    // Rows are left out only for want of room: less than two rows' height is left unused.
    const int rowHeight =
        rows ? layout.legendRows[0].height() : QFontMetrics(layout.legendFont).height();
    // Checked only when a row was left out. With 3 rows of 20 pixels shown, the space below the
    // title must be less than 5 x 20 = 100 pixels; with more, another row should have been placed.
    if (rows < 10) QVERIFY(int(rows + 2) * rowHeight > height - layout.title.bottom());
    for (size_t r = 0; r < rows; ++r) {
      // Row r must carry label r, which proves that the first answers stay and the missing ones
      // come from the end.
      QCOMPARE(layout.legendEntries[r].labelText.text, labels[int(r)]);
      QVERIFY(QRect(0, 0, 900, height).contains(layout.legendRows[r]));
    }
    // Without a single row the legend rectangle must be empty as well, not an empty frame.
    if (rows == 0) QVERIFY(layout.legend.isEmpty());
    // Only the tall chart promises all ten rows; in the other cases the number depends on the
    // metrics of the font.
    if (height == 700) QCOMPARE(rows, size_t(10));
  }

  void hiddenLegendFreesItsSpaceAndStaysHidden() {
    TChart chart(nullptr);
    chart.resize(800, 400);
    Rebuild(chart, {1, 2});
    QVERIFY(chart.LegendVisible());  // shown until hidden
    const TChart::Layout shown = chart.CurrentLayout();
    chart.SetLegendVisible(false);
    // Rebuild sets the legend's font size but not its visibility, so the hidden state has to
    // survive a new series and the font change.
    Rebuild(chart, {1, 2, 3});
    QVERIFY(!chart.LegendVisible());
    const TChart::Layout hidden = chart.CurrentLayout();
    QVERIFY(hidden.legend.isEmpty());
    QVERIFY(hidden.legendRows.empty());
    // Strictly more than the legend's width: the gap beside the legend has to be given back to the
    // plot too.
    QVERIFY(hidden.plot.width() > shown.plot.width() + shown.legend.width());
  }

  void typedFontSizesAreKeptAndDrawnClamped_data() {
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("drawn");
    QTest::newRow("ordinary") << 16 << 16;
    // QFont accepts only point sizes above zero, so the smallest size that can be drawn is 1.
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -7 << 1;
    QTest::newRow("32-bit minimum") << int(0x80000000) << 1;
    QTest::newRow("32-bit maximum") << 2147483647 << kMaxDrawnPoints;
  }
  void typedFontSizesAreKeptAndDrawnClamped() {
    QFETCH(int, typed);
    QFETCH(int, drawn);
    TChart chart(nullptr);
    chart.resize(640, 480);
    // One point has a label and the other an empty one, so both kinds of mark text are laid out at
    // the extreme sizes.
    TBarSeries* series = Rebuild(chart, {1, 2}, {"a", ""});
    series->SetMarksFontSize(typed);
    chart.SetLegendFontSize(typed);
    // The getters must return the typed number unchanged; the clamping shows only in the fonts of
    // the layout.
    QCOMPARE(series->MarksFontSize(), typed);
    QCOMPARE(chart.LegendFontSize(), typed);
    const TChart::Layout layout = chart.CurrentLayout();
    QCOMPARE(layout.markFonts.at(0).pointSize(), drawn);
    QCOMPARE(layout.legendFont.pointSize(), drawn);
    QVERIFY(!chart.grab().isNull());
  }

  // The chart keeps its last layout: every change must reach the next one.
  void layoutFollowsEveryChange_data() {
    // These names must match the strings compared in layoutFollowsEveryChange. A name that matches
    // none of them changes nothing, and its row fails at the final check.
    QTest::addColumn<QString>("change");
    for (const char* change :
         {"add a point", "marks font size", "hide marks", "legend font size", "hide legend",
          "title", "3-D percent", "floor thickness", "resize", "detach series", "zoom"})
      QTest::newRow(change) << QString(change);
  }
  void layoutFollowsEveryChange() {
    QFETCH(QString, change);
    TChart chart(nullptr);
    chart.resize(800, 400);
    TBarSeries* series = Rebuild(chart, {1, 2});
    // A copy, so that it keeps the old state while the chart is laid out again after the change.
    const TChart::Layout before = chart.CurrentLayout();
    if (change == "add a point") series->Add(3, "c", clRed);
    if (change == "marks font size") series->SetMarksFontSize(30);
    if (change == "hide marks") series->SetMarksVisible(false);
    if (change == "legend font size") chart.SetLegendFontSize(30);
    if (change == "hide legend") chart.SetLegendVisible(false);
    if (change == "title") chart.SetTitle("Title", PixelFont("Arial", 30), clBlue);
    if (change == "3-D percent") chart.SetChart3DPercent(0);
    if (change == "floor thickness") chart.SetBottomWallSize(5);
    if (change == "resize") chart.resize(500, 300);
    if (change == "detach series") series->SetParentChart(nullptr);
    // Moves the right edge in by half the width, which zooms into the left half of the plot.
    if (change == "zoom") chart.ZoomRect(before.plot.adjusted(0, 0, -before.plot.width() / 2, 0));
    const TChart::Layout after = chart.CurrentLayout();
    // One difference is enough to make this false. The order matters: the numbers of bars are
    // compared before at(0) is called, so after "detach series" the chain ends before at(0) could
    // throw on a layout without bars.
    const bool same = after.size == before.size && after.plot == before.plot &&
                      after.depth == before.depth && after.walls == before.walls &&
                      after.bars.size() == before.bars.size() && after.legend == before.legend &&
                      after.title == before.title &&
                      after.bars.at(0).mark == before.bars.at(0).mark &&
                      after.bars.at(0).front == before.bars.at(0).front;
    QVERIFY(!same);
  }

  void legendFontGivenInPixelsSetsTheSizeInPoints() {
    TChart chart(nullptr);
    chart.SetLegendFont(PixelFont("Arial", 21), clBlack);
    // At 96 pixels per inch, 21 pixels are 21 x 72 / 96 = 15.75 points, which rounds to 16.
    QCOMPARE(chart.LegendFontSize(), 16);
  }
};

// Creates the QApplication that widgets need and runs the private slots. The .moc file is included
// below because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestChart)
#include "tst_chart.moc"
