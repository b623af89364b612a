// Presses on bars: which point each press reports, what a press on a bar of no height hits, and
// that a handler may delete the series or run a modal dialog inside the press without leaving
// the chart in a drag. Presses and moves are sent one by one: a click would hide a lost release.
#include <QDialog>
#include <QtTest>
#include <optional>
#include <stdexcept>

#include "chart.h"
#include "modal.h"

namespace {

// Makes the new series before the list is cleared and attaches it afterwards, so clearing destroys
// only the old ones. Handlers below call this too, while the chart is still inside the press that
// invoked them.
TBarSeries* Rebuild(TChart& chart, const QList<double>& values) {
  auto* series = new TBarSeries(&chart);
  chart.ClearSeriesList();
  series->SetParentChart(&chart);
  series->SetMarksFontSize(16);
  for (int i = 0; i < values.size(); ++i) series->Add(values[i], QString(), 0x3060C0 + i * 0x40);
  return series;
}

// The 3-D setting of 30 percent gives the bars the top and side faces that the tests press.
void SetTallyLook(TChart& chart) {
  chart.SetTitle(QStringLiteral("Results"), PixelFont("Arial", 19), clBlue);
  chart.SetChart3DPercent(30);
  chart.SetLeftWallSize(2);
  chart.SetBottomWallSize(1);
}

// A move with exactly these buttons held, as the window system would report it.
void Move(QWidget& widget, QPoint pos, Qt::MouseButtons buttons) {
  // A move has no button of its own, hence Qt::NoButton; those held down go in the argument after
  // it. sendEvent delivers at once, so the chart has reacted when Move returns.
  QMouseEvent event(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

// For a parallelogram the middle of the bounding box is also its own centre, so the point falls
// inside a bar's slanted top or side.
QPoint Centre(const QPolygon& polygon) { return polygon.boundingRect().center(); }

// The last press that was reported and how many there have been; index -1 with count 0 means none
// yet.
struct Click {
  TBarSeries* series = nullptr;
  int index = -1;
  Qt::MouseButton button = Qt::NoButton;
  QPoint pos;
  int count = 0;
};

// The handler keeps a reference to click, so click must stay alive for as long as the chart is
// sent presses.
void Record(TChart& chart, Click& click) {
  chart.OnClickSeries = [&click](TChart*, TBarSeries* s, int index, Qt::MouseButton button,
                                 Qt::KeyboardModifiers, int x, int y) {
    click = {s, index, button, {x, y}, click.count + 1};
  };
}

// A point of the plot that no bar covers: high up on the back wall's left.
QPoint EmptyPlotPoint(const TChart::Layout& layout) { return layout.plot.topLeft() + QPoint(3, 3); }

}  // namespace

// Press positions come from CurrentLayout and not from fixed coordinates, so they follow the fonts
// of the system. A press on a bar must reach OnClickSeries and start no zoom; IsDragging,
// RubberBand and IsZoomed show whether one was begun.
class TestChartClick : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() {
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    // A press without its release would leave the button down in Qt's application state and carry
    // over into the next test.
    QCOMPARE(QApplication::mouseButtons(), Qt::NoButton);
  }

  void pressOnEachBarReportsItsIndex_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("face");
    for (auto [button, name] : {std::pair{Qt::LeftButton, "left"},
                                {Qt::RightButton, "right"},
                                {Qt::MiddleButton, "middle"}}) {
      for (const char* face : {"front", "top", "side"})
        QTest::newRow(qPrintable(QStringLiteral("%1 button on the %2").arg(name, face)))
            << button << QString(face);
    }
  }
  void pressOnEachBarReportsItsIndex() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, face);
    TChart chart(nullptr);
    SetTallyLook(chart);
    chart.resize(700, 400);
    TBarSeries* series = Rebuild(chart, {4, 9, 2, 6});
    Click click;
    Record(chart, click);
    const TChart::Layout layout = chart.CurrentLayout();
    for (int i = 0; i < 4; ++i) {
      const BarGeometry& bar = layout.bars[i];
      const QPoint p = face == "front" ? bar.front.center()
                       : face == "top" ? Centre(bar.top)
                                       : Centre(bar.side);
      // Asks the hit test directly before pressing, so a failure tells whether the lookup or the
      // handling of the press went wrong.
      QCOMPARE(chart.BarAt(p), i);
      QTest::mousePress(&chart, button, Qt::ShiftModifier, p);
      QCOMPARE(click.count, i + 1);
      QCOMPARE(click.index, i);
      QCOMPARE(click.series, series);
      QCOMPARE(click.button, button);
      QCOMPARE(click.pos, p);
      // Checked while the button is still down, because a release would end a drag and hide it.
      QVERIFY(!chart.IsDragging());
      QTest::mouseRelease(&chart, button, {}, p);
    }
    QTest::mousePress(&chart, button, {}, EmptyPlotPoint(layout));
    QTest::mouseRelease(&chart, button, {}, EmptyPlotPoint(layout));
    QCOMPARE(click.count, 4);  // no bar, no event
  }

  void barOfNoHeightIsHitOnlyOnItsZeroLine_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("offset");  // pixels above the zero line
    QTest::addColumn<bool>("hit");
    // Bar 0 is the one of no height in both lists; the second value, 5 or -5, decides on which
    // side of the zero line the other bar stands.
    const QList<double> positive{0, 5}, negative{0, -5};
    QTest::newRow("on the zero line") << positive << 0 << true;
    QTest::newRow("2 px above the line") << positive << 2 << true;
    QTest::newRow("2 px below the line") << positive << -2 << true;
    // Two pixels away still hits and six no longer does; the rows leave open where between them
    // the tolerance ends.
    QTest::newRow("6 px above the line") << positive << 6 << false;
    QTest::newRow("6 px below the line") << positive << -6 << false;
    QTest::newRow("on the line above negative bars") << negative << 0 << true;
    QTest::newRow("6 px above the line of negative bars") << negative << 6 << false;
  }
  void barOfNoHeightIsHitOnlyOnItsZeroLine() {
    QFETCH(QList<double>, values);
    QFETCH(int, offset);
    QFETCH(bool, hit);
    TChart chart(nullptr);
    SetTallyLook(chart);
    chart.resize(700, 400);
    Rebuild(chart, values);
    Click click;
    Record(chart, click);
    const TChart::Layout layout = chart.CurrentLayout();
    // zeroY can be unset, and the dereference below needs a value.
    QVERIFY(layout.zeroY);
    // Screen y grows downwards, so a positive offset is subtracted to go up: with the line at y =
    // 300, an offset of 6 presses at y = 294.
    const QPoint p(layout.bars[0].front.center().x(), *layout.zeroY - offset);
    QTest::mousePress(&chart, Qt::LeftButton, {}, p);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, p);
    QCOMPARE(click.count, hit ? 1 : 0);
    if (hit) QCOMPARE(click.index, 0);
    // Its flat top face is drawn, but is no bar to press.
    QVERIFY(!layout.bars[0].top.isEmpty());
    // The 3 pixels take the point further up from the zero line, which itself still counts as a
    // hit; -1 means no bar.
    QCOMPARE(chart.BarAt(Centre(layout.bars[0].top) + QPoint(0, -3)), -1);
  }

  void pressOnBarStartsNoZoom() {
    TChart chart(nullptr);
    chart.resize(700, 400);
    Rebuild(chart, {3, 8});
    Click click;
    Record(chart, click);
    const QRect front = chart.CurrentLayout().bars[1].front;
    // 120 pixels each way is far more than a hand's jitter, so a drag could not go unnoticed for
    // want of distance.
    const QPoint start = front.topLeft() + QPoint(2, 2), end = start + QPoint(120, 120);
    QTest::mousePress(&chart, Qt::LeftButton, {}, start);
    Move(chart, end, Qt::LeftButton);
    // Checked before the release, while a drag would still be running and its rubber band set.
    QVERIFY(!chart.IsDragging());
    QVERIFY(chart.RubberBand().isNull());
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, end);
    QVERIFY(!chart.IsZoomed());
    QCOMPARE(click.count, 1);
  }

  // What the tally window's handler may do inside the press; the chart must touch nothing of
  // the press afterwards (run under AddressSanitizer to catch a use of the deleted series).
  void handlerMayTearDownTheSeries_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("empties the series list") << "clear";
    QTest::newRow("rebuilds the chart") << "rebuild";
    QTest::newRow("replaces the handler itself") << "reassign";
    QTest::newRow("throws: error box, then on") << "throw";
  }
  void handlerMayTearDownTheSeries() {
    QFETCH(QString, action);
    TChart chart(nullptr);
    chart.resize(700, 400);
    // Turns null if the handler destroys the series that was pressed.
    QPointer<TBarSeries> clicked = Rebuild(chart, {3, 8, 1});
    int calls = 0;
    std::optional<ModalAnswer> errorBox;
    // Filled only for the row that throws, and kept until the test ends because the second press
    // throws again.
    if (action == "throw") errorBox.emplace([](QWidget* box) { box->close(); }, ModalAnswer::Every);
    chart.OnClickSeries = [&](TChart* sender, TBarSeries*, int, Qt::MouseButton,
                              Qt::KeyboardModifiers, int, int) {
      ++calls;
      if (action == "clear") sender->ClearSeriesList();
      if (action == "rebuild") Rebuild(*sender, {4, 8, 1});
      // Replaces the handler while its body is still running. The next line reads a captured
      // variable, so the function object being run has to outlive this assignment.
      if (action == "reassign") sender->OnClickSeries = nullptr;
      if (action == "throw") throw std::runtime_error("handler failed");
    };
    const QPoint p = chart.CurrentLayout().bars[1].front.center();
    QTest::mousePress(&chart, Qt::LeftButton, {}, p);
    // The button is still held after the handler has returned, so a drag left pending by the press
    // would start here.
    Move(chart, p + QPoint(60, 60), Qt::LeftButton);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, p + QPoint(60, 60));
    QCOMPARE(calls, 1);
    QVERIFY(!chart.IsDragging());
    QVERIFY(!chart.IsZoomed());
    // Only these two rows delete the pressed series; in the other two it must survive.
    QCOMPARE(clicked.isNull(), action == "clear" || action == "rebuild");
    QCOMPARE(chart.SeriesList().size(), action == "clear" ? 0 : 1);
    QVERIFY(!chart.grab().isNull());
    QTest::mousePress(&chart, Qt::LeftButton, {}, p);  // and the chart goes on working
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, p);
    // The second press finds no bar after "clear" and no handler after "reassign", so the count
    // stays at 1. "rebuild" changes only the first value, so the bar of value 8 is still under p
    // and the press counts.
    QCOMPARE(calls, action == "clear" || action == "reassign" ? 1 : 2);
  }

  // The correction dialog opens inside the press and takes the release. Afterwards the chart
  // gets a move, with the button seen as up or (the release lost) still down: no drag.
  void modalDialogInsideThePressLeavesNoDrag_data() {
    QTest::addColumn<Qt::MouseButtons>("buttonsAfter");
    QTest::newRow("button seen as up") << Qt::MouseButtons(Qt::NoButton);
    QTest::newRow("button still seen as down") << Qt::MouseButtons(Qt::LeftButton);
  }
  void modalDialogInsideThePressLeavesNoDrag() {
    QFETCH(Qt::MouseButtons, buttonsAfter);
    TChart chart(nullptr);
    chart.resize(700, 400);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    Rebuild(chart, {3, 8, 1});
    bool dialogRan = false;
    chart.OnClickSeries = [&](TChart* sender, TBarSeries*, int, Qt::MouseButton,
                              Qt::KeyboardModifiers, int, int) {
      QDialog dialog(sender);
      // exec() below does not return until the dialog closes, so the timer acts from inside the
      // dialog's own event loop. Without accept() there the test would hang.
      QTimer::singleShot(0, &dialog, [&] {
        dialogRan = dialog.isVisible();
        QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(5, 5));
        dialog.accept();
      });
      dialog.exec();
      // Runs after the dialog has closed but still inside the press, and deletes the series that
      // was pressed.
      Rebuild(*sender, {4, 8, 1});
    };
    const QPoint p = chart.CurrentLayout().bars[1].front.center();
    QTest::mousePress(&chart, Qt::LeftButton, {}, p);
    // mousePress returns only after the handler and its dialog have finished, so the flag is final
    // here.
    QVERIFY(dialogRan);
    const QPoint far = p + QPoint(150, 100);
    Move(chart, p + QPoint(20, 20), buttonsAfter);
    // A second, longer move, so that a drag begun by the first one would have a rubber band to
    // show.
    Move(chart, far, buttonsAfter);
    QVERIFY(!chart.IsDragging());
    QVERIFY(chart.RubberBand().isNull());
    // Sent by hand with no button left in the held set. If a drag had been left pending, this
    // release would complete it as a zoom.
    QMouseEvent release(QEvent::MouseButtonRelease, far, chart.mapToGlobal(far), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &release);
    QVERIFY(!chart.IsZoomed());
  }

  void doubleClickOnBarIsAPressOnIt() {
    TChart chart(nullptr);
    chart.resize(700, 400);
    Rebuild(chart, {3, 8});
    Click click;
    Record(chart, click);
    const QPoint p = chart.CurrentLayout().bars[0].front.center();
    // Qt reports the second press of a double click as an event of its own type,
    // MouseButtonDblClick, and it must reach the handler as exactly one press.
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, p);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, p);
    QCOMPARE(click.count, 1);
    QCOMPARE(click.index, 0);
  }
};

// Runs the private slots in the order of their declaration, with cleanup after each row.
QTEST_MAIN(TestChartClick)
#include "tst_chart_click.moc"
