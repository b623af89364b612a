// What the chart keeps between layouts and paints gives what working afresh would: texts shaped
// earlier are shaped as their font now shapes them, large texts copied from images look as their
// glyphs drawn there look, and neither grows without bound.
#include <QPainter>
#include <QtTest>

#include "chart.h"
#include "chartpaint.h"

namespace {

QFont Varied(const char* how) {
  QFont font = PixelFont("Arial", 17);
  const QByteArray what(how);
  if (what == "larger") font.setPixelSize(23);
  if (what == "bold") font.setBold(true);
  if (what == "italic") font.setItalic(true);
  if (what == "spaced") font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  if (what == "word spaced") font.setWordSpacing(9);
  if (what == "condensed") font.setStretch(QFont::Condensed);
  if (what == "capitals") font.setCapitalization(QFont::AllUppercase);
  if (what == "in points") font.setPointSize(20);
  if (what == "another family") font.setFamily("DejaVu Serif");
  return font;
}

QSizeF FreshlyShaped(const QString& text, const QFont& font) {
  QStaticText shaped(text);
  shaped.setTextFormat(Qt::PlainText);
  shaped.prepare(QTransform(), font);
  return shaped.size();
}

// The tally's chart with marks and a title in glyphs too large for Qt to keep.
struct LargeTexts {
  TChart chart{nullptr};
  LargeTexts() {
    chart.SetTitle(QString::fromUtf8("Итоги"), PixelFont("Arial", 90), clBlue);
    chart.resize(1200, 700);
    auto* series = new TBarSeries(&chart);
    series->SetParentChart(&chart);
    series->SetMarksFontSize(60);
    series->Add(3, QString::fromUtf8("Да: 3"), 0x0000FF);
    series->Add(7, QString::fromUtf8("Нет: 7"), 0xFF0000);
  }
};

QImage Painted(const ChartLayout& layout, TextImages* images, qreal ratio,
               const QTransform& transform) {
  QImage image((QSizeF(layout.size) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setTransform(transform);
  PaintChart(painter, layout, images);
  return image;
}

// The most that any channel of any pixel differs by, at least 1; 256 for pictures of two sizes.
int WorstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  int worst = 1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

}  // namespace

class TestChartCaches : public QObject {
  Q_OBJECT
 private slots:
  // Shaped texts are found again by their font: any two fonts that shape a text apart must
  // compare apart, or one would be drawn with the other's shaping.
  void shapedTextsFollowTheirFont_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"larger", "bold", "italic", "spaced", "word spaced", "condensed",
                            "capitals", "in points", "another family"})
      QTest::newRow(how) << QString(how);
  }
  void shapedTextsFollowTheirFont() {
    QFETCH(QString, how);
    const QString text = QString::fromUtf8("Ответ 12: 3 456 голосов");
    const QFont plain = Varied(""), varied = Varied(qPrintable(how));
    if (FreshlyShaped(text, plain) == FreshlyShaped(text, varied))
      QSKIP("this font shapes the text alike either way");
    ShapedTexts shaped;
    QCOMPARE(shaped.Line(text, plain).size(), FreshlyShaped(text, plain));
    QCOMPARE(shaped.Line(text, varied).size(), FreshlyShaped(text, varied));
    QCOMPARE(shaped.Line(text, plain).size(), FreshlyShaped(text, plain));
  }

  // Over a long count the texts kept stay within their generations, and the texts of the last
  // layout are found again.
  void shapedTextsStayBounded() {
    ShapedTexts shaped;
    const QFont fonts[] = {Varied(""), Varied("larger"), Varied("bold")};
    for (int vote = 0; vote < 5000; ++vote)
      for (const QFont& font : fonts) shaped.Line(QString::number(vote), font);
    QVERIFY(shaped.Count() <= qsizetype(std::size(fonts)) * 2 * ShapedTexts::kTextsPerGeneration);
    QVERIFY(shaped.Count() > qsizetype(std::size(fonts)) * ShapedTexts::kTextsPerGeneration);
    for (int font = 0; font < int(ShapedTexts::kFonts) * 3; ++font)
      shaped.Line(QStringLiteral("x"), PixelFont("Arial", 10 + font));
    QVERIFY(shaped.Count() <= qsizetype(ShapedTexts::kFonts));
  }

  // A large text copied from its image gives the pixels its glyphs give, within the rounding of
  // one blend more, however the painter maps the chart onto its device.
  void largeTextsFromImagesLookAsGlyphs_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QTransform>("transform");
    QTest::newRow("as on screen") << 1.0 << QTransform();
    QTest::newRow("moved by whole pixels") << 1.0 << QTransform::fromTranslate(7, -3);
    QTest::newRow("twice as many device pixels") << 2.0 << QTransform();
    QTest::newRow("scaled") << 1.0 << QTransform::fromScale(1.5, 1.5);
  }
  void largeTextsFromImagesLookAsGlyphs() {
    QFETCH(qreal, ratio);
    QFETCH(QTransform, transform);
    LargeTexts large;
    const ChartLayout& layout = large.chart.CurrentLayout();
    QVERIFY(!layout.bars.at(0).mark.isEmpty());
    QVERIFY(QFontInfo(layout.bars.at(0).markFont).pixelSize() > TextImages::kLargestDrawnGlyph);
    // Qt's first drawing of such glyphs differs from its later ones by a level here and there.
    Painted(layout, nullptr, ratio, transform);
    const QImage glyphs = Painted(layout, nullptr, ratio, transform);
    TextImages images;
    QCOMPARE(WorstDifference(Painted(layout, &images, ratio, transform), glyphs), 1);
    QCOMPARE(WorstDifference(Painted(layout, &images, ratio, transform), glyphs), 1);  // kept
  }
};

QTEST_MAIN(TestChartCaches)
#include "tst_chart_caches.moc"
