// The packed window icons are the committed PNGs, size for size and pixel for pixel, as the
// window system gets them: a PNG redrawn without repacking (assets/pack-icons.cpp) fails here.
#include <QImageReader>
#include <QPixmap>
#include <QtTest>

#include "programicon.h"

namespace {
// What Qt's X11 side sends for one size of an icon: the pixmap's pixels as non-premultiplied ARGB.
QImage Sent(const QPixmap& pixmap) {
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}
}  // namespace

class tst_programicon : public QObject {
  Q_OBJECT
 private slots:
  void isEverySizeOfThePngs_data() {
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("stem");
    QTest::newRow("vote") << ":/packed/vote.argb"
                          << "vote";
    QTest::newRow("moodscreen") << ":/packed/moodscreen.argb"
                                << "moodscreen";
  }
  void isEverySizeOfThePngs() {
    QFETCH(QString, resource);
    QFETCH(QString, stem);
    const QIcon icon = ProgramIcon(resource);
    // The 32 px icon first, then the others smallest first, as the programs always gave them.
    const QList<int> sides = {32, 16, 24, 48, 64, 128, 256};
    QList<QSize> want;
    for (int side : sides) want << QSize(side, side);
    QCOMPARE(icon.availableSizes(), want);
    for (int side : sides) {
      const QString png =
          side == 32 ? QStringLiteral(VM_ASSETS_DIR "/%1-icon.png").arg(stem)
                     : QStringLiteral(VM_ASSETS_DIR "/icons/%1-%2.png").arg(stem).arg(side);
      QImageReader reader(png, "png");
      const QImage drawn = reader.read();
      QVERIFY2(!drawn.isNull(), qPrintable(png + ": " + reader.errorString()));
      const QImage packed = Sent(icon.pixmap(QSize(side, side)));
      QCOMPARE(packed.size(), QSize(side, side));
      QVERIFY2(packed == Sent(QPixmap::fromImage(drawn)), qPrintable(png + " differs"));
    }
  }

  void missingResourceGivesABlankIcon() { QVERIFY(ProgramIcon(":/packed/none.argb").isNull()); }
};

QTEST_MAIN(tst_programicon)
#include "tst_programicon.moc"
