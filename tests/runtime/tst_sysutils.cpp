/*
 * Checks the text, number and random helpers of sysutils.h and random.h against fixed results. A
 * slot whose name ends in _data supplies the rows for the slot it is named after; Qt Test runs
 * that slot once per row, and QFETCH reads the columns by name. Parsing is pinned for signs, hex
 * prefixes and the 32-bit limits, and formatting for the system's separators. The random source
 * outlives a single call, so the slot that injects one has to take it out again before it returns.
 */
#include <QtTest>

#include "random.h"
#include "sysutils.h"

class TestSysUtils : public QObject {
  Q_OBJECT
 private slots:
  void strToIntDef_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain digits") << "42" << 42;
    QTest::newRow("leading spaces allowed") << "   17" << 17;
    QTest::newRow("trailing space gives default") << "17 " << -1;
    QTest::newRow("leading tab gives default") << "\t17" << -1;
    QTest::newRow("plus sign") << "+8" << 8;
    QTest::newRow("minus sign") << "-5" << -5;
    QTest::newRow("two signs give default") << "--5" << -1;
    QTest::newRow("space after sign gives default") << "- 5" << -1;
    QTest::newRow("empty gives default") << "" << -1;
    QTest::newRow("only spaces give default") << "   " << -1;
    QTest::newRow("sign alone gives default") << "-" << -1;
    QTest::newRow("letters give default") << "abc" << -1;
    QTest::newRow("digits then letter give default") << "12a" << -1;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("32-bit maximum") << "2147483647" << 2147483647;
    QTest::newRow("one past maximum gives default") << "2147483648" << -1;
    // 2147483648 does not fit in an int, hence the long long literal; the cast gives the cell the
    // column's type, which Qt Test insists on.
    QTest::newRow("32-bit minimum") << "-2147483648" << int(-2147483648LL);
    QTest::newRow("one below minimum gives default") << "-2147483649" << -1;
    QTest::newRow("many digits give default") << "99999999999999999999999" << -1;
    // 1001 characters with the value 5: leading zeros do not count towards overflow, however many
    // there are.
    QTest::newRow("long run of zeros") << QString(1000, u'0') + "5" << 5;
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("x hex") << "x1f" << 31;
    QTest::newRow("X hex") << "XfF" << 255;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("0X hex") << "0X10" << 16;
    // Eight hex digits are read as a 32-bit two's complement pattern, so this is a real -1 that
    // happens to equal the test's default.
    QTest::newRow("hex pattern FFFFFFFF is -1") << "$FFFFFFFF" << -1 - 0;
    QTest::newRow("hex pattern 80000000 is minimum") << "$80000000" << int(-2147483648LL);
    QTest::newRow("negated hex") << "-$10" << -16;
    // Negating the minimum would give 2147483648, one more than an int holds, so the pattern wraps
    // back to the minimum.
    QTest::newRow("negated hex pattern wraps") << "-$80000000" << int(-2147483648LL);
    QTest::newRow("hex over 32 bits gives default") << "$100000000" << -1;
    QTest::newRow("hex prefix alone gives default") << "$" << -1;
    QTest::newRow("0x alone gives default") << "0x" << -1;
    QTest::newRow("0 alone") << "0" << 0;
    QTest::newRow("hex letter without prefix gives default") << "1F" << -1;
    QTest::newRow("spaces before hex") << "  $A" << 10;
    QTest::newRow("full-width digit gives default") << QString::fromUtf8("１") << -1;
    QTest::newRow("decimal point gives default") << "1.5" << -1;
  }
  void strToIntDef() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    // -1 doubles as the default; rows that expect -1 from a real value use a second default.
    QCOMPARE(StrToIntDef(text, -1), expected);
    if (expected == -1 && StrToIntDef(text, 99) != 99) QCOMPARE(StrToIntDef(text, 99), -1);
  }

  void trim_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("spaces both ends") << "  17  "
                                      << "17";
    // Characters up to the space are trimmed. At the back \x7f lies above the space, so trimming
    // stops there and the \x1f before it stays too.
    QTest::newRow("control characters both ends")
        << QString("\t\r\n\x01 a b\x1f\x7f") << QString("a b\x1f\x7f");
    QTest::newRow("nothing to trim") << "x"
                                     << "x";
    QTest::newRow("all blanks") << " \t "
                                << "";
    QTest::newRow("empty") << ""
                           << "";
  }
  void trim() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Trim(text), expected);
  }

  void roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // 12.5 and 13.5 are exact in binary, so both are true ties; rounding half up would give 13 for
    // the first.
    QTest::newRow("12.5 to even 12") << 12.5 << 12;
    QTest::newRow("13.5 to even 14") << 13.5 << 14;
    QTest::newRow("-0.5 to 0") << -0.5 << 0;
    QTest::newRow("-1.5 to -2") << -1.5 << -2;
    QTest::newRow("below half down") << 2.49 << 2;
    // C++ leaves the conversion of NaN or an out-of-range double to int undefined, so these
    // results have to be settled before converting.
    QTest::newRow("huge clamps to max") << 1e300 << 2147483647;
    QTest::newRow("huge negative clamps to min") << -1e300 << int(-2147483648LL);
    QTest::newRow("infinity clamps") << std::numeric_limits<double>::infinity() << 2147483647;
    QTest::newRow("nan gives 0") << std::numeric_limits<double>::quiet_NaN() << 0;
  }
  void roundHalfEven() {
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(RoundHalfEven(value), expected);
  }

  void saturatingIncrementStopsAtLimit() {
    QCOMPARE(SaturatingIncrement(0), 1);
    QCOMPARE(SaturatingIncrement(-1), 0);
    QCOMPARE(SaturatingIncrement(2147483647), 2147483647);
  }

  void formatFloatGrouped_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("whole number, no decimals") << 12.0 << "12";
    QTest::newRow("grouped thousands") << 1234567.0 << "1,234,567";
    QTest::newRow("negative grouped") << -2147483648.0 << "-2,147,483,648";
    QTest::newRow("three decimals at most") << 1.23456 << "1.235";
    QTest::newRow("trailing decimal zeros dropped") << 2.5 << "2.5";
  }
  void formatFloatGrouped() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    // The default locale is made C while the expected text is built from the system locale, so the
    // result must follow the system's separators.
    QLocale::setDefault(QLocale::c());
    const QLocale system = QLocale::system();
    // Expected texts are written with "," and "."; map them onto the system's separators.
    QString want = expected;
    // Commas are parked as character 1 so that the two replacements cannot mix. With "." for
    // groups and "," for decimals, "1,234.5" becomes "1.234,5"; replacing directly would give one
    // separator for both.
    want.replace(u',', QChar(1))
        .replace(u'.', system.decimalPoint())
        .replace(QChar(1), system.groupSeparator());
    QCOMPARE(FormatFloatGrouped(value), want);
  }

  void randomReplaysInjectedSource() {
    int calls = 0;
    SetRandomSource([&](int n) {
      ++calls;
      return n - 1;
    });
    Randomize();  // ignored while a source is injected
    // The injected source answers 10 - 1 = 9, and a single call shows that Randomize drew nothing
    // from it.
    QCOMPARE(Random(10), 9);
    QCOMPARE(calls, 1);
    // An empty function brings back the built-in generator. The lambda refers to the local calls,
    // so it must not stay installed after this slot.
    SetRandomSource({});
    for (int i = 0; i < 1000; ++i) {
      const int r = Random(7);
      QVERIFY(r >= 0 && r < 7);
    }
    QCOMPARE(Random(0), 0);
  }
};

QTEST_GUILESS_MAIN(TestSysUtils)
#include "tst_sysutils.moc"
