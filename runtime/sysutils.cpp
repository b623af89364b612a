/*
 * Converts between text and numbers with a defined result for bad input: unreadable text yields
 * the caller's default, and a double out of range yields the nearest int limit. The two
 * double-to-int functions first round or truncate, then share ClampToInt for the cast.
 */
#include "sysutils.h"

#include <QLocale>
#include <cmath>
#include <limits>

int StrToIntDef(const QString& text, int def) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && text[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i >= n) return def;

  bool hex = false;
  if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X') {
    hex = true;
    ++i;
  } else if (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i >= n) return def;

  // Accumulate in 64 bits and stop as soon as the value leaves what the form allows.
  const std::int64_t limit = hex ? 0xFFFFFFFFLL : (negative ? 2147483648LL : 2147483647LL);
  std::int64_t value = 0;
  for (; i < n; ++i) {
    const char16_t c = text[i].unicode();
    int digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (hex && c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return def;
    // The limit check after each digit keeps value at or below 0xFFFFFFFF before this
    // multiplication, so 64 bits suffice however long the text is.
    value = value * (hex ? 16 : 10) + digit;
    if (value > limit) return def;
  }
  if (hex) {
    // A 32-bit pattern, negated after "-" (wrapping as the pattern arithmetic does).
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    // "-$1" gives the bits 0xFFFFFFFF, which the cast turns into -1.
    if (negative) bits = 0u - bits;
    return static_cast<int>(bits);
  }
  // Negated while still 64 bits wide, because 2147483648 is allowed after a minus but does not fit
  // an int.
  return static_cast<int>(negative ? -value : value);
}

QString Trim(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first].unicode() <= 0x20) ++first;
  while (last > first && text[last - 1].unicode() <= 0x20) --last;
  return text.mid(first, last - first);
}

QString IntToStr(int value) { return QString::number(value); }

static int ClampToInt(double value) {
  if (std::isnan(value)) return 0;
  // The limits are compared as doubles before the cast, since casting a double outside the int
  // range is undefined.
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  return ClampToInt(std::nearbyint(value));  // default rounding mode: to nearest, ties to even
}

int TruncToInt(double value) { return ClampToInt(std::trunc(value)); }

int SaturatingIncrement(int value) {
  return value == std::numeric_limits<int>::max() ? value : value + 1;
}

QString FormatFloatGrouped(double value) {
  if (!std::isfinite(value)) return QString::number(value);
  QLocale locale = QLocale::system();
  locale.setNumberOptions(QLocale::DefaultNumberOptions);  // keep group separators
  QString text = locale.toString(value, 'f', 3);
  // Drop the trailing zeros of the three decimals, and the point when nothing is left.
  const QString point = locale.decimalPoint();
  const qsizetype dot = text.lastIndexOf(point);
  if (dot >= 0) {
    qsizetype end = text.size();
    while (end > dot + point.size() && text[end - 1] == u'0') --end;
    // With English separators "1,234.500" becomes "1,234.5", while "12.000" loses all its zeros
    // and here the point too.
    if (end == dot + point.size()) end = dot;
    text.truncate(end);
  }
  // A small negative such as -0.0001 is formatted as "-0.000" and trimmed to "-0".
  if (text == u"-0") text = QStringLiteral("0");
  return text;
}
