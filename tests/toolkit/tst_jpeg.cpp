/*
 * Encodes small generated pictures as JPEG in memory, then checks what DecodeJpeg makes of them
 * whole, cut short and damaged. Encode supplies the valid data, baseline or progressive, and the
 * damage tests change bytes in copies of it. SizeFieldOffset finds the header's dimensions, either
 * to overwrite them or to start corrupting beyond them. A failed decode must give a null image,
 * and where an error string is passed it must be filled; a success must leave it empty.
 */
#include <QBuffer>
#include <QImageWriter>
#include <QtTest>

#include "jpeg.h"

namespace {
// A picture with distinct quadrants, so a decode that shuffles rows or channels shows.
QImage Quadrants(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y,
                     x < w / 2 ? (y < h / 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                               : (y < h / 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 0)));
  return image;
}

// Returns the complete file as bytes. The buffer writes straight into data, which is why data is
// declared first and outlives it. Without a working encoder qFatal ends the program, so no test
// runs on empty input.
QByteArray Encode(const QImage& image, bool progressive) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(95);
  writer.setProgressiveScanWrite(progressive);
  if (!writer.write(image))
    qFatal("JPEG encoder unavailable: %s", qPrintable(writer.errorString()));
  return data;
}

// JPEG is lossy, so each colour channel may be off by up to 23 levels. Alpha is not compared.
bool Near(QRgb a, QRgb b) {
  return qAbs(qRed(a) - qRed(b)) < 24 && qAbs(qGreen(a) - qGreen(b)) < 24 &&
         qAbs(qBlue(a) - qBlue(b)) < 24;
}

// Offset of the SOF0/SOF2 marker's height field.
int SizeFieldOffset(const QByteArray& data) {
  // Starts after the two-byte start marker. From a match, two marker bytes, two length bytes and
  // one precision byte precede the height, hence i + 5. The width follows it, ending at i + 8, so
  // the loop bound keeps all four size bytes inside the data.
  for (int i = 2; i + 8 < data.size(); ++i)
    if (uchar(data[i]) == 0xFF && (uchar(data[i + 1]) == 0xC0 || uchar(data[i + 1]) == 0xC2))
      return i + 5;
  return -1;
}
}  // namespace

class TestJpeg : public QObject {
  Q_OBJECT
 private slots:
  void decodesBothKinds_data() {
    QTest::addColumn<bool>("progressive");
    QTest::newRow("baseline") << false;
    QTest::newRow("progressive") << true;
  }
  void decodesBothKinds() {
    QFETCH(bool, progressive);
    const QImage decoded = DecodeJpeg(Encode(Quadrants(64, 48), progressive));
    QCOMPARE(decoded.size(), QSize(64, 48));
    // The quadrants meet at x = 32 and y = 24. Each sample lies at least 16 pixels from those
    // edges, where compression blurs the colours.
    QVERIFY(Near(decoded.pixel(8, 8), qRgb(255, 0, 0)));
    QVERIFY(Near(decoded.pixel(8, 40), qRgb(0, 255, 0)));
    QVERIFY(Near(decoded.pixel(56, 8), qRgb(0, 0, 255)));
    QVERIFY(Near(decoded.pixel(56, 40), qRgb(255, 255, 0)));
    QCOMPARE(qAlpha(decoded.pixel(0, 0)), 255);
  }

  // Every cut of the file, headers and scans alike, must come back as an error.
  void truncatedDataIsAnError_data() {
    QTest::addColumn<bool>("progressive");
    QTest::newRow("baseline cut anywhere") << false;
    QTest::newRow("progressive cut anywhere") << true;
  }
  void truncatedDataIsAnError() {
    QFETCH(bool, progressive);
    const QByteArray whole = Encode(Quadrants(40, 30), progressive);
    // Starts with no data at all and stops at three bytes short, so each cut loses the two-byte
    // end marker and something before it. Lengths below 700 are tried one by one, later ones in
    // steps of 7.
    for (int length = 0; length < whole.size() - 2; length += (length < 700 ? 1 : 7)) {
      QString error;
      const QImage image = DecodeJpeg(whole.left(length), &error);
      if (!image.isNull()) QFAIL(qPrintable(QStringLiteral("cut at %1 decoded").arg(length)));
      QVERIFY2(!error.isEmpty(), qPrintable(QString::number(length)));
    }
  }

  void damagedDataIsAnError_data() {
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = Encode(Quadrants(40, 30), false);
    // QByteArray shares its data until written to, so changing a byte here leaves good intact for
    // the next variants.
    QByteArray notJpeg = good;
    notJpeg[1] = 'X';
    QByteArray huge = good;
    const int at = SizeFieldOffset(good);
    // Sets height and width to 0xFFF0, or 65520 each: about 4.3 billion pixels, some 17 GB at four
    // bytes a pixel.
    huge[at] = char(0xFF), huge[at + 1] = char(0xF0), huge[at + 2] = char(0xFF),
    huge[at + 3] = char(0xF0);
    QByteArray zero = good;
    zero[at] = 0, zero[at + 1] = 0;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("bad start marker") << notJpeg;
    QTest::newRow("absurd size refused before allocating") << huge;
    QTest::newRow("zero height") << zero;
    QTest::newRow("text") << QByteArray("hello, this is no picture");
  }
  void damagedDataIsAnError() {
    QFETCH(QByteArray, data);
    QString error;
    QVERIFY(DecodeJpeg(data, &error).isNull());
    QVERIFY(!error.isEmpty());
  }

  // Flipped bytes inside the scans may or may not be detectable; either way no crash, and a
  // picture that comes back has the size of the header.
  void corruptScansNeverCrash() {
    const QByteArray good = Encode(Quadrants(40, 30), true);
    // Adding 8 to the height's offset skips the height and width, so the expected size stays 40 by
    // 30. One byte is damaged per round, in a fresh copy.
    for (int i = SizeFieldOffset(good) + 8; i < good.size(); i += 3) {
      QByteArray bad = good;
      bad[i] = char(bad[i] ^ 0x5A);
      const QImage image = DecodeJpeg(bad);
      QVERIFY(image.isNull() || image.size() == QSize(40, 30));
    }
  }

  void errorIsClearedOnSuccess() {
    QString error = QStringLiteral("stale");
    QVERIFY(!DecodeJpeg(Encode(Quadrants(8, 8), false), &error).isNull());
    QVERIFY(error.isEmpty());
  }
};

QTEST_MAIN(TestJpeg)
#include "tst_jpeg.moc"
