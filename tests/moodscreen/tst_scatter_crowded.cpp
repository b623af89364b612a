// A crowded band is filled from the listing of the places that still pass. That listing merges
// each footprint's rejected spans per row; a span lost there lets footprints overlap, a gap
// bridged there leaves room unused. Checked against a plain model of what a footprint rejects.
#include <QtTest>
#include <random>

#include "scatter.h"

using namespace moodscreen;

namespace {
// Whether (x, y) passes every placed footprint of w x h and the unused slots, which reject (0, 0).
bool Passes(const std::vector<QPoint>& placed, qint64 x, qint64 y, int w, int h) {
  if (placed.size() < size_t(kMaxMarks) && x == 0 && y == 0) return false;
  for (const QPoint& p : placed) {
    const qint64 dx = x - p.x(), dy = y - p.y();
    if (dy >= 0 && dy <= h && dx >= -w && dx <= w) return false;
    if (dy < 0 && dy >= -h && dx >= -w && dx <= w - 1) return false;
  }
  return true;
}
}  // namespace

class TestScatterCrowded : public QObject {
  Q_OBJECT
 private slots:
  void crowdedBandsPlaceOnlyWhatPassesAndFillWhatIsLeft() {
    std::mt19937 sizes(7);
    auto between = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(sizes); };
    for (int run = 0; run < 300; ++run) {
      const int W = between(1, 400), H = between(30, 400), w = between(0, 60), h = between(0, 40);
      const TBand band = TBand(run % 3);
      std::mt19937 draws(run);
      auto random = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(draws); };
      const std::vector<QPoint> places = ScatterBand(band, kMaxMarks, W, H, w, h, random);
      const QByteArray what = QByteArray::number(W) + "x" + QByteArray::number(H) + ", footprint " +
                              QByteArray::number(w) + "x" + QByteArray::number(h) + ", band " +
                              QByteArray::number(int(band));
      const qint64 t = H / 3;
      const qint64 minX = band == TBand::Top ? 0 : 1, maxX = qint64{W} - w;
      const qint64 minY = band == TBand::Top ? 0 : band == TBand::Middle ? t + 10 : 2 * t + 10;
      const qint64 maxY = band == TBand::Top      ? t - h
                          : band == TBand::Middle ? 2 * t - h
                                                  : 3 * t - 10 - h;
      std::vector<QPoint> before;
      for (const QPoint& p : places) {
        QVERIFY2(p.x() >= minX && p.x() <= maxX && p.y() >= minY && p.y() <= maxY,
                 what + ": out of the band");
        QVERIFY2(Passes(before, p.x(), p.y(), w, h), what + ": a place that the tests reject");
        before.push_back(p);
      }
      if (places.size() == size_t(kMaxMarks)) continue;
      for (qint64 y = minY; y <= maxY; ++y)
        for (qint64 x = minX; x <= maxX; ++x)
          QVERIFY2(!Passes(places, x, y, w, h),
                   what + ": room left at " + QByteArray::number(x) + ", " + QByteArray::number(y));
    }
  }
};

QTEST_GUILESS_MAIN(TestScatterCrowded)
#include "tst_scatter_crowded.moc"
