// The result as text: shares that add up to exactly 100.0 % by the largest remainder, and the
// lines a spreadsheet pastes into columns.
#include <QtTest>
#include <climits>

#include "resultstext.h"

using Counts = std::vector<int>;
using Tenths = std::vector<std::int64_t>;
// Lets Qt Test keep these vectors in data columns and hand them back through QFETCH.
Q_DECLARE_METATYPE(Counts)
Q_DECLARE_METATYPE(Tenths)

namespace {
// Written with "," and "."; mapped onto the system's separators.
QString Local(QString text) {
  // The commas are parked as character 1 while the points are replaced. With "," as decimal and
  // "." as group separator, "1,234.5" becomes "1.234,5"; replacing the commas first would turn
  // both into the same sign. Every comma and point in the text is mapped, so captions in the rows
  // contain none.
  const QLocale system = QLocale::system();
  return text.replace(u',', QChar(1))
      .replace(u'.', system.decimalPoint())
      .replace(QChar(1), system.groupSeparator());
}
}  // namespace

class TestResultsText : public QObject {
  Q_OBJECT
 private slots:
  void shareTenths_data() {
    QTest::addColumn<Counts>("counts");
    QTest::addColumn<Tenths>("tenths");
    const int max = INT_MAX, min = INT_MIN;
    QTest::newRow("no answers") << Counts{} << Tenths{};
    QTest::newRow("one answer takes it all") << Counts{7} << Tenths{1000};
    QTest::newRow("one answer without votes") << Counts{0} << Tenths{0};
    QTest::newRow("all zero: every share 0, no division") << Counts{0, 0, 0} << Tenths{0, 0, 0};
    QTest::newRow("exact halves") << Counts{3, 3} << Tenths{500, 500};
    QTest::newRow("thirds: the tie goes to the first") << Counts{1, 1, 1} << Tenths{334, 333, 333};
    QTest::newRow("largest remainder wins") << Counts{1, 2} << Tenths{333, 667};
    // 1000 / 7 is 142.86, cut down to 142. Seven of those make 994, and the six missing tenths go
    // to the first six, as all remainders are equal.
    QTest::newRow("sevenths: six of seven get the tenth")
        << Counts{1, 1, 1, 1, 1, 1, 1} << Tenths{143, 143, 143, 143, 143, 143, 142};
    QTest::newRow("a zero among votes") << Counts{0, 2, 1} << Tenths{0, 667, 333};
    // Plain rounding gives three sixths 16.7 % each, 100.1 % in all.
    QTest::newRow("plain rounding would make 100.1")
        << Counts{1, 1, 1, 3} << Tenths{167, 167, 166, 500};
    // Each large share is just under 500 tenths and is cut to 499. The two missing tenths go to
    // their remainders of nearly 1, not to the single vote's tiny one.
    QTest::newRow("two at the 32-bit maximum and one vote")
        << Counts{max, max, 1} << Tenths{500, 500, 0};
    QTest::newRow("the maximum against one vote") << Counts{max, 1} << Tenths{1000, 0};
    QTest::newRow("ten at the maximum") << Counts(10, max) << Tenths(10, 100);
    QTest::newRow("counts that cancel out: as all zero") << Counts{5, -5} << Tenths{0, 0};
    QTest::newRow("a negative count") << Counts{3, -1} << Tenths{1500, -500};
    // The total is -1, so each share is its count negated, times 1000. Such tenths need 64 bits.
    QTest::newRow("both 32-bit limits")
        << Counts{min, max} << Tenths{2147483648000, -2147483647000};
    QTest::newRow("two at the minimum") << Counts{min, min} << Tenths{500, 500};
  }
  void shareTenths() {
    QFETCH(Counts, counts);
    QFETCH(Tenths, tenths);
    const Tenths got = ShareTenths(counts);
    // Also settles that both vectors have the same length; a mismatch returns here, before got is
    // indexed by the counts.
    QCOMPARE(got, tenths);
    // Summed in 64 bits, since two counts at the 32-bit maximum already overflow an int.
    std::int64_t total = 0, shared = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
      total += counts[i];
      shared += got[i];
    }
    // Holds for every row, negative counts included: the shares make exactly 1000 tenths, or 0
    // when the total is 0.
    QCOMPARE(shared, total == 0 ? 0 : 1000);
  }

  void resultsText_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("text");
    QTest::newRow("question, answers and total")
        << "Обедаем?" << QStringList{"Нет", "Да"} << QList<int>{1, 2} << true
        << Local("Обедаем?\nНет\t1\t33.3%\nДа\t2\t66.7%\nВсего\t3\t100.0%\n");
    // The empty title writes no line at all, not a blank one. The first share is 0.57 tenths and
    // the second 999.43, so the missing tenth goes to the first, which shows 0.1%. The total lies
    // above INT_MAX.
    QTest::newRow("grouped as the legend")
        << "" << QStringList{"Да", "Нет"} << QList<int>{1234567, INT_MAX} << true
        << Local(
               "Да\t1,234,567\t0.1%\nНет\t2,147,483,647\t99.9%\n"
               "Всего\t2,148,718,214\t100.0%\n");
    QTest::newRow("plain counts") << "" << QStringList{"Да", "Нет"} << QList<int>{1234567, 0}
                                  << false
                                  << Local(
                                         "Да\t1234567\t100.0%\nНет\t0\t0.0%\n"
                                         "Всего\t1234567\t100.0%\n");
    // An empty caption still writes its tab, so the count stays in the second column. With no
    // votes the total's share is 0.0% as well.
    QTest::newRow("no votes yet") << "Q" << QStringList{"Да", ""} << QList<int>{0, 0} << true
                                  << Local("Q\nДа\t0\t0.0%\n\t0\t0.0%\nВсего\t0\t0.0%\n");
    // The total is -2: 1 / -2 is -50 % and -3 / -2 is 150 %.
    QTest::newRow("a negative share") << "" << QStringList{"a", "b"} << QList<int>{1, -3} << false
                                      << Local("a\t1\t-50.0%\nb\t-3\t150.0%\nВсего\t-2\t100.0%\n");
    // Each tab, carriage return and line feed becomes one space, so "\r\n" leaves two.
    QTest::newRow("tabs and breaks in texts keep the columns")
        << "two\nlines" << QStringList{"a\tb", "c\r\nd"} << QList<int>{1, 1} << false
        << Local("two lines\na b\t1\t50.0%\nc  d\t1\t50.0%\nВсего\t2\t100.0%\n");
  }
  void resultsText() {
    QFETCH(QString, title);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, counts);
    QFETCH(bool, grouped);
    QFETCH(QString, text);
    std::vector<ResultRow> rows;
    // Captions and counts are paired by position, so a data row needs a count for each caption.
    for (qsizetype i = 0; i < captions.size(); ++i) rows.push_back({captions[i], counts[i]});
    QCOMPARE(ResultsText(title, rows, grouped), text);
  }
};

QTEST_GUILESS_MAIN(TestResultsText)
#include "tst_resultstext.moc"
