// A shown chart repaints only the part of it that a change alters: after any change the screen
// (old pixels outside the repainted part, new ones inside) must show what a full paint of the
// new state shows, on a chart that was only ever given the new state.
#include <QtTest>
#include <functional>

#include "chart.h"
#include "settle.h"

namespace {

// Checks partial repaints by comparing pixels: what the window of a shown chart holds is set
// against a grab of a second chart that never had a window on screen. A row of kCases supplies a
// state to start from and a change to make. The test runs them as the last two of four steps on
// one long-lived chart, so that pixels left by earlier steps stay visible if a repaint misses
// them. After a step, a new chart replays the same steps up to that point and serves as the
// reference. A second test does the same for a change of the application's palette.
const TColor kColours[] = {0x0000FF, 0x0080FF, 0xFF0000, 0x00C000, 0x00FFFF};

// What the tally window does after every vote: a new series, the old ones off, points added.
void Rebuild(TChart& chart, const QList<double>& values, int marksFontSize = 16,
             bool marksVisible = true, TColor firstColour = kColours[0]) {
  // The new series is made first but joins the chart only after the list is cleared; joining
  // before ClearSeriesList would take it off with the old ones.
  auto* series = new TBarSeries(&chart);
  chart.ClearSeriesList();
  series->SetParentChart(&chart);
  series->SetMarksFontSize(marksFontSize);
  series->SetMarksVisible(marksVisible);
  // The count is part of the label, so a vote changes text as well as a bar: 7 for the second
  // answer gives "Ответ 2: 7". Only the first answer takes firstColour; a sixth would go back to
  // kColours[0].
  for (int i = 0; i < values.size(); ++i)
    series->Add(values[i], QString::fromUtf8("Ответ %1: %2").arg(i + 1).arg(values[i]),
                i == 0 ? firstColour : kColours[i % 5]);
}

// Both charts of a comparison must go through this, or they would differ by their look and not by
// a missed repaint.
void SetTallyLook(TChart& chart) {
  chart.SetTitle(QString::fromUtf8("Результаты голосования"), PixelFont("Arial", 19), clBlue);
  chart.SetChart3DPercent(30);
  chart.SetGradient(true, clMoneyGreen);
  chart.SetBackWallColor(clWhite);
  chart.SetLeftWallSize(2);
  chart.SetBottomWallSize(1);
  chart.SetLegendDividingLines(true);
  chart.SetLegendFont(PixelFont("Arial", 16), clBlack);
  chart.SetLegendFontSize(12);
}

// What the window of `chart` holds now, against a paint of the whole of `fresh`.
bool ScreenMatchesAFullPaint(TChart& chart, TChart& fresh, QString* why) {
  // Repaints are queued, so reading the window before they are done would compare the old picture.
  if (!testwait::WaitForPaints(&chart)) {
    *why = QStringLiteral("paints still pending after 5 s");
    return false;
  }
  // This reads the pixels that are on the screen. A grab() of the shown chart would paint it anew
  // and so hide the very leftovers looked for here.
  const QImage shown =
      chart.screen()->grabWindow(chart.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  // grab() paints the whole widget into an image, shown or not. Both images get the same format so
  // that their pixel values can be compared directly.
  const QImage full = fresh.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The loop below reads both images at the same coordinates, so their sizes must agree first.
  if (shown.size() != full.size()) {
    *why = QStringLiteral("the window is %1 x %2, the chart %3 x %4")
               .arg(shown.width())
               .arg(shown.height())
               .arg(full.width())
               .arg(full.height());
    return false;
  }
  // Grows into the bounding box of all differing pixels: differences at (10, 5) and (14, 9) give
  // 10, 5, 5 x 5. Pixels that match may lie inside it.
  QRect stale;
  for (int y = 0; y < full.height(); ++y)
    for (int x = 0; x < full.width(); ++x)
      if (shown.pixel(x, y) != full.pixel(x, y)) stale |= QRect(x, y, 1, 1);
  if (stale.isEmpty()) return true;
  *why = QStringLiteral("stale pixels within %1, %2, %3 x %4")
             .arg(stale.x())
             .arg(stale.y())
             .arg(stale.width())
             .arg(stale.height());
  return false;
}

// Both functions run twice in a test row, on the shown chart and on a fresh one, so they must
// depend on nothing but the chart they are given.
struct Case {
  const char* name;
  std::function<void(TChart&)> before;  // brings the chart to the old state, from the tally's
  std::function<void(TChart&)> change;  // the change under test
};

// Turns fractions of the plot into pixels: with the plot's left at 50 and its width 400, 0.1 to
// 0.6 gives x from 90 to 290. The plot moves with the chart's state, so call this inside the step
// that uses it. A fraction of 1 lands one pixel past QRect's right() or bottom().
QRect PlotPart(const TChart& chart, double left, double top, double right, double bottom) {
  const QRect plot = chart.CurrentLayout().plot;
  return QRect(QPoint(plot.left() + int(plot.width() * left),
                      plot.top() + int(plot.height() * top)),
               QPoint(plot.left() + int(plot.width() * right),
                      plot.top() + int(plot.height() * bottom)));
}

// Stands in for a missing first part, since the steps are called unconditionally and an empty
// std::function would throw.
void Nothing(TChart&) {}

const Case kCases[] = {
    {"a vote", Nothing,
     [](TChart& c) {
       Rebuild(c, {3, 8, 1});
     }},
    {"a vote that rescales the axis", Nothing,
     [](TChart& c) {
       // The scale has to grow for 31, so bars whose own counts stay the same change height too.
       Rebuild(c, {3, 31, 1});
     }},
    {"a vote that lowers the scale",
     [](TChart& c) {
       Rebuild(c, {3, 31, 1});
     },
     [](TChart& c) {
       // Going from 31 back to 7 lets the other bars grow, while the tall scale's labels and lines
       // must vanish.
       Rebuild(c, {3, 7, 1});
     }},
    {"a negative count", Nothing,
     [](TChart& c) {
       Rebuild(c, {3, -4, 1});
     }},
    {"an answer more", Nothing,
     [](TChart& c) {
       Rebuild(c, {3, 7, 1, 2});
     }},
    {"an answer less", Nothing,
     [](TChart& c) {
       Rebuild(c, {3, 7});
     }},
    {"a bar's colour", Nothing,
     [](TChart& c) {
       // Values and labels stay as they were, so nothing but the first answer's colour tells the
       // two states apart.
       Rebuild(c, {3, 7, 1}, 16, true, 0x00A0A0);
     }},
    {"zoomed in", Nothing, [](TChart& c) { c.ZoomRect(PlotPart(c, 0.1, 0.2, 0.6, 0.9)); }},
    {"zoom undone", [](TChart& c) { c.ZoomRect(PlotPart(c, 0.1, 0.2, 0.6, 0.9)); },
     [](TChart& c) { c.UndoZoom(); }},
    {"a vote while zoomed", [](TChart& c) { c.ZoomRect(PlotPart(c, 0, 0, 0.7, 1)); },
     [](TChart& c) {
       // The zoom outlives the rebuild, so the new first bar is drawn in the zoomed window.
       Rebuild(c, {4, 7, 1});
     }},
    {"legend hidden", Nothing, [](TChart& c) { c.SetLegendVisible(false); }},
    {"legend shown", [](TChart& c) { c.SetLegendVisible(false); },
     [](TChart& c) { c.SetLegendVisible(true); }},
    {"legend font size", Nothing, [](TChart& c) { c.SetLegendFontSize(14); }},
    {"legend text colour", Nothing,
     [](TChart& c) { c.SetLegendFont(PixelFont("Arial", 16), clRed); }},
    {"legend without dividing lines", Nothing, [](TChart& c) { c.SetLegendDividingLines(false); }},
    {"back wall colour", Nothing, [](TChart& c) { c.SetBackWallColor(clYellow); }},
    {"gradient colour", Nothing, [](TChart& c) { c.SetGradient(true, clNavy); }},
    {"gradient off", Nothing, [](TChart& c) { c.SetGradient(false, clMoneyGreen); }},
    {"title colour", Nothing,
     [](TChart& c) {
       c.SetTitle(QString::fromUtf8("Результаты голосования"), PixelFont("Arial", 19), clRed);
     }},
    {"title text", Nothing,
     [](TChart& c) {
       // The new title is shorter than the old one, so the repaint must also clear what the old
       // letters covered.
       c.SetTitle(QString::fromUtf8("Итоги голосования"), PixelFont("Arial", 19), clBlue);
     }},
    {"title font", Nothing,
     [](TChart& c) {
       QFont bold = PixelFont("Arial", 19);
       bold.setBold(true);
       c.SetTitle(QString::fromUtf8("Результаты голосования"), bold, clBlue);
     }},
    {"marks font size", Nothing,
     [](TChart& c) {
       Rebuild(c, {3, 7, 1}, 20);
     }},
    {"marks hidden", Nothing,
     [](TChart& c) {
       Rebuild(c, {3, 7, 1}, 16, false);
     }},
    {"marks shown",
     [](TChart& c) {
       Rebuild(c, {3, 7, 1}, 16, false);
     },
     [](TChart& c) {
       Rebuild(c, {3, 7, 1});
     }},
    {"wall sizes", Nothing,
     [](TChart& c) {
       // Both walls change before any paint can run, so the repaint has to cover the two changes
       // together.
       c.SetLeftWallSize(6);
       c.SetBottomWallSize(4);
     }},
    {"depth", Nothing, [](TChart& c) { c.SetChart3DPercent(45); }},
};

}  // namespace

class TestChartDamage : public QObject {
  Q_OBJECT
 private slots:
  // Runs after every test row. Hidden widgets are listed as well, so a chart left alive by one row
  // fails here and cannot disturb the next.
  void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

  void screenMatchesAFullPaintAfterAChange_data() {
    // The row carries an index because a test data column needs a type known to Qt's meta-type
    // system, which Case is not.
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCases)); ++i) QTest::newRow(kCases[i].name) << i;
  }
  void screenMatchesAFullPaintAfterAChange() {
    QFETCH(int, index);
    const Case& test = kCases[index];
    const std::function<void(TChart&)> steps[] = {
        [](TChart& c) {
          Rebuild(c, {3, 7, 2});
        },
        // a first vote after the show: the case's change repaints against a known screen
        [](TChart& c) {
          Rebuild(c, {3, 7, 1});
        },
        test.before, test.change};
    const char* const stepNames[] = {"when shown", "after the first vote", "in the old state",
                                     "after the change"};
    // Lives through all the steps, unlike the reference chart, so its window carries the history
    // under test.
    TChart chart(nullptr);
    SetTallyLook(chart);
    chart.resize(688, 300);
    for (size_t step = 0; step < std::size(steps); ++step) {
      steps[step](chart);
      // The first step's data is in place before the window appears, so the first comparison
      // checks a plain full paint and gives the later ones a sound start.
      if (step == 0) {
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
      }
      TChart fresh(nullptr);
      SetTallyLook(fresh);
      // The size comes before the steps because the zoom cases compute their rectangle from the
      // layout at that moment.
      fresh.resize(chart.size());
      // Earlier steps are replayed too, since settings and zoom are not reset by a later one: at
      // step 3 the reference gets both votes, the case's old state and then its change.
      for (size_t k = 0; k <= step; ++k) steps[k](fresh);
      QString why;
      QVERIFY2(ScreenMatchesAFullPaint(chart, fresh, &why),
               qPrintable(QString::fromLatin1(stepNames[step]) + ": " + why));
    }
  }

  // The desktop's face colour, the background where the gradient is off, is part of the look.
  void screenFollowsTheDesktopsFaceColour() {
    const QPalette desktop = QApplication::palette();
    TChart chart(nullptr);
    SetTallyLook(chart);
    chart.SetGradient(false, clWhite);
    Rebuild(chart, {3, 7, 1});
    chart.resize(688, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // The old colour must be on the screen first; otherwise the new palette could be picked up by
    // the first paint and no repaint would be tested.
    QVERIFY(testwait::WaitForPaints(&chart));
    QPalette yellow = desktop;
    yellow.setColor(QPalette::Button, Qt::yellow);
    QApplication::setPalette(yellow);
    TChart fresh(nullptr);
    SetTallyLook(fresh);
    fresh.SetGradient(false, clWhite);
    Rebuild(fresh, {3, 7, 1});
    fresh.resize(chart.size());
    QString why;
    // The result is kept and checked later: a failing QVERIFY returns at once and would leave the
    // yellow palette set for whatever runs next.
    const bool matches = ScreenMatchesAFullPaint(chart, fresh, &why);
    const QRgb corner = fresh.grab().toImage().pixel(1, 1);
    QApplication::setPalette(desktop);
    // Shows that the background really follows the palette; without it, two charts that both
    // ignored the change would match and pass.
    QCOMPARE(corner, QColor(Qt::yellow).rgb());
    QVERIFY2(matches, qPrintable(why));
  }
};

QTEST_MAIN(TestChartDamage)
#include "tst_chart_damage.moc"
