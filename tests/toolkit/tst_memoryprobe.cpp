// The windows' buffers and the threads as the memory probe answers, with the platform's limits
// faked (common/fakeplatform): what the programs do where the address space runs short, on any
// system and without a limit on the test's own process.
#include <QDialog>
#include <QtTest>

#include "bufferguard.h"
#include "fakelimits.h"
#include "platform.h"
#include "settle.h"
#include "workarounds.h"

namespace {
constexpr qint64 kMB = qint64(1) << 20;
}  // namespace

class MemoryProbe : public QObject {
  Q_OBJECT
 private slots:
  void init() { fakeplatform::SetAddressSpaceLeft(-1); }
  void cleanupTestCase() { fakeplatform::SetAddressSpaceLeft(-1); }

  void showingFitsAsTheProbeAnswers_data() {
    QTest::addColumn<qint64>("left");
    QTest::addColumn<bool>("fits");
    // A 400 x 300 window's buffer and the 8 MB kept for painting: 8,868,608 bytes.
    QTest::newRow("no limit") << qint64(-1) << true;
    QTest::newRow("a gigabyte") << 1024 * kMB << true;
    QTest::newRow("exactly enough") << qint64(400 * 300 * 4) + 8 * kMB << true;
    QTest::newRow("a byte short") << qint64(400 * 300 * 4) + 8 * kMB - 1 << false;
    QTest::newRow("none") << qint64(0) << false;
  }
  void showingFitsAsTheProbeAnswers() {
    QFETCH(qint64, left);
    QFETCH(bool, fits);
    QDialog dialog;
    dialog.resize(400, 300);
    fakeplatform::SetAddressSpaceLeft(left);
    QCOMPARE(ShowingFits(&dialog), fits);
  }

  // A window asked to grow past what the probe allows keeps its size; once memory is back it
  // grows.
  void aWindowGrowsOnlyAsFarAsItsBufferFits() {
    GuardWindowBuffers();
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    fakeplatform::SetAddressSpaceLeft(16 * kMB);
    window.resize(2000, 2000);  // 16 MB of buffer and 8 MB more: does not fit
    QVERIFY(testwait::Settle());
    QCOMPARE(window.size(), QSize(200, 100));
    window.resize(800, 600);  // 1.9 MB and 8 MB: fits
    QVERIFY(testwait::Settle());
    QCOMPARE(window.size(), QSize(800, 600));
    window.resize(300, 200);  // shrinking always goes
    fakeplatform::SetAddressSpaceLeft(0);
    QVERIFY(testwait::Settle());
    QCOMPARE(window.size(), QSize(300, 200));
    fakeplatform::SetAddressSpaceLeft(-1);
    window.resize(2000, 2000);
    QVERIFY(testwait::Settle());
    QCOMPARE(window.size(), QSize(2000, 2000));
  }

  // Work goes to a thread of its own only where the address space is not limited.
  void threadsAreAffordableOnlyWithoutALimit() {
    QVERIFY(WorkaroundOn(Workaround::ThreadsUnderLimit));
    QVERIFY(ThreadsAffordable());
    fakeplatform::SetAddressSpaceLeft(1024 * kMB);
    QVERIFY(!ThreadsAffordable());
  }
};

QTEST_MAIN(MemoryProbe)
#include "tst_memoryprobe.moc"
