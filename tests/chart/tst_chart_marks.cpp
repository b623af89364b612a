// Where marks find no room at their own sizes, the chart holds the moved ones to the largest size
// (cap) at which every mark has room. Placing is greedy: a smaller cap may give less room than a
// larger one, so the caps are tried from the largest down. Checked over many crowded charts.
#include <QRandomGenerator>
#include <QtTest>

#include "chart.h"
#include "chartlayout_p.h"
#include "markplacer.h"

namespace {

struct Crowd {
  QSize size;
  int bars = 0;
  int marksPoints = 0;
  bool legend = false;
  bool negatives = false;
  QString Describe() const {
    return QStringLiteral("%1 x %2, %3 bars, marks at %4 pt%5%6")
        .arg(size.width())
        .arg(size.height())
        .arg(bars)
        .arg(marksPoints)
        .arg(legend ? ", legend" : "")
        .arg(negatives ? ", negative counts" : "");
  }
};

}  // namespace

class TestChartMarks : public QObject {
  Q_OBJECT
 private slots:
  // Wherever some cap gives every mark room, the chart's marks all stand clear of each other and
  // of the title; and crowded charts do have caps with room below caps without.
  void marksFindRoomWhereSomeCapGivesIt() {
    QRandomGenerator random(20261221);
    int searched = 0, roomTakenAway = 0;
    for (int chartNo = 0; chartNo < 600; ++chartNo) {
      const Crowd crowd{QSize(random.bounded(180, 900), random.bounded(140, 600)),
                        random.bounded(2, 28), random.bounded(10, 48), random.bounded(2) == 1,
                        random.bounded(3) == 0};
      TChart chart(nullptr);
      chart.resize(crowd.size);
      auto* series = new TBarSeries(&chart);
      series->SetParentChart(&chart);
      series->SetMarksFontSize(crowd.marksPoints);
      for (int i = 0; i < crowd.bars; ++i) {
        const double value = random.bounded(crowd.negatives ? -40 : 0, 100);
        const QString label =
            QString::fromUtf8("Ответ %1").arg(i + 1).repeated(1 + random.bounded(3));
        series->Add(value, label, TColor(random.bounded(0x1000000)));
      }
      ChartLook look;
      look.title = QString::fromUtf8("Результаты голосования");
      look.legendVisible = crowd.legend;
      look.chart3DPercent = 30;
      ShapedTexts shaped;
      const ChartLayout before =
          LayOutBeforeMarks(chart.size(), look, chart.SeriesList(), std::nullopt, &chart, shaped);
      bool someRoom = false, noRoom = false;
      for (const auto& [cap, hasRoom] :
           RoomUnderEachCap(before, chart.SeriesList(), &chart, shaped)) {
        roomTakenAway += someRoom && !hasRoom;
        someRoom = someRoom || hasRoom;
        noRoom = noRoom || !hasRoom;
      }
      searched += someRoom && noRoom;
      if (!someRoom) continue;
      const ChartLayout after =
          ComputeChartLayout(chart.size(), look, chart.SeriesList(), std::nullopt, &chart, shaped);
      std::vector<QRect> marks = {
          QRect(after.titleText.topLeft, QSize(after.titleText.width, after.title.height()))};
      for (const BarGeometry& bar : after.bars) {
        if (bar.mark.isEmpty()) continue;
        for (const QRect& other : marks)
          QVERIFY2(!other.intersects(bar.mark),
                   qPrintable(QStringLiteral("chart %1 (%2): bar %3's mark covers another")
                                  .arg(chartNo)
                                  .arg(crowd.Describe())
                                  .arg(bar.index + 1)));
        marks.push_back(bar.mark);
      }
    }
    // Crowded enough for the caps to matter in many charts, and for greedy placing to show that
    // a smaller cap can take room away.
    QVERIFY2(searched >= 60,
             qPrintable(QStringLiteral("only %1 charts needed a cap").arg(searched)));
    QVERIFY(roomTakenAway > 0);
  }
};

QTEST_MAIN(TestChartMarks)
#include "tst_chart_marks.moc"
