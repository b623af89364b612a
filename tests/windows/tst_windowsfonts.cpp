// The faces Windows (here Wine) gives for the families the windows name, and the entry screen's
// texts in them: each named family is drawn by the face the program picked for it, a scalable
// one with Cyrillic of its own, and every caption fits its label.
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QtTest>

#include "graphics.h"
#include "moodscreen_fixture.h"

namespace {

// Whether the face that draws `font` has a glyph of its own for every character of `text`.
bool DrawsItself(const QFont& font, const QString& text) {
  const QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid()) return false;
  for (const QChar c : text)
    if (!c.isSpace() && !raw.supportsCharacter(c)) return false;
  return true;
}

}  // namespace

class TestWindowsFonts : public QObject {
  Q_OBJECT
 private slots:
  void namedFamilyIsDrawnByTheFacePicked_data() {
    QTest::addColumn<QString>("named");
    QTest::addColumn<QStringList>("faces");  // the face itself or its successor, else Liberation
    QTest::newRow("MS Sans Serif")
        << QStringLiteral("MS Sans Serif")
        << QStringList{QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")};
    QTest::newRow("Tahoma") << QStringLiteral("Tahoma")
                            << QStringList{QStringLiteral("Tahoma"),
                                           QStringLiteral("Liberation Sans")};
    QTest::newRow("Arial") << QStringLiteral("Arial")
                           << QStringList{QStringLiteral("Arial"),
                                          QStringLiteral("Liberation Sans")};
    QTest::newRow("Times New Roman")
        << QStringLiteral("Times New Roman")
        << QStringList{QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")};
  }
  void namedFamilyIsDrawnByTheFacePicked() {
    QFETCH(QString, named);
    QFETCH(QStringList, faces);
    const QString picked = InstalledFamily(named);
    // The designed face where the system has it, else the metric-compatible one.
    const QString expected = QFontDatabase::hasFamily(faces[0]) ? faces[0] : faces[1];
    QCOMPARE(picked, expected);
    for (const bool bold : {false, true}) {
      const QFont font = PixelFont(named, 19, bold, bold);
      const QFontInfo drawn(font);
      qInfo("%s (bold/italic %d) -> %s, drawn by %s", qPrintable(named), int(bold),
            qPrintable(picked), qPrintable(drawn.family()));
      QCOMPARE(drawn.family(), picked);
      QVERIFY(QFontDatabase::isSmoothlyScalable(drawn.family(), drawn.styleName()));
      QVERIFY(DrawsItself(font, QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмн"
                                               "опрстуфхцчшщъыьэюя0123456789")));
    }
  }

  // At the tests' 1024 x 768 screen: every caption and count drawn by its own face, none cut or
  // ending in an ellipsis, every label on the screen.
  void entryScreenCaptionsFit() {
    moodtest::StartMoodscreen();
    const QRect screen = Form1->rect();
    for (TLabel* label : Form1->findChildren<TLabel*>()) {
      if (!label->isVisible() || label->Caption().isEmpty()) continue;
      const QString what = label->Caption();
      QVERIFY2(DrawsItself(label->font(), what), qPrintable(what));
      QVERIFY2(!label->Elided(), qPrintable(what));
      QVERIFY2(screen.contains(label->geometry()), qPrintable(what));
      const QRect text =
          label->fontMetrics().boundingRect(label->contentsRect(),
                                            int(label->alignment()) | Qt::TextWordWrap,
                                            label->text());
      QVERIFY2(label->contentsRect().contains(text), qPrintable(what));
    }
    for (TEdit* box : Form1->findChildren<TEdit*>()) {
      QVERIFY(DrawsItself(box->font(), QStringLiteral("-0123456789")));
      QVERIFY(box->fontMetrics().height() <= box->height());
    }
    moodtest::StopMoodscreen();
  }
};

QTEST_MAIN(TestWindowsFonts)
#include "tst_windowsfonts.moc"
