// StrToIntDef against a second model of the same rules, written apart from it: that model
// matches the whole text against the accepted forms first and then compares digit strings,
// where StrToIntDef scans once and accumulates. They must agree on every text, and for two
// different defaults, so that a text taken by one and refused by the other always shows.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "sysutils.h"

namespace {

bool IsDecimal(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHex(char16_t c) {
  return IsDecimal(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
unsigned HexValue(char16_t c) {
  if (IsDecimal(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return c - u'A' + 10;
}
bool AllOf(const std::u16string& s, bool (*accepts)(char16_t)) {
  if (s.empty()) return false;  // one or more digits
  for (char16_t c : s)
    if (!accepts(c)) return false;
  return true;
}
std::u16string WithoutLeadingZeros(const std::u16string& digits) {
  const size_t first = digits.find_first_not_of(u'0');
  return first == std::u16string::npos ? std::u16string() : digits.substr(first);
}
// A 32-bit pattern, negated after "-".
int Signed(std::uint32_t magnitude, bool minus) {
  return static_cast<int>(minus ? 0u - magnitude : magnitude);
}

// The number the text stands for, or none: blanks (spaces only), at most one sign, then either
// decimal digits within -2147483648 ... 2147483647 or a hex prefix and digits fitting 32 bits,
// and nothing after.
std::optional<int> Model(const std::u16string& text) {
  size_t p = 0;
  while (p < text.size() && text[p] == u' ') ++p;
  bool minus = false;
  if (p < text.size() && (text[p] == u'+' || text[p] == u'-')) minus = text[p++] == u'-';
  const std::u16string rest = text.substr(p);

  if (AllOf(rest, IsDecimal)) {
    const std::u16string digits = WithoutLeadingZeros(rest);
    const std::u16string largest = minus ? u"2147483648" : u"2147483647";
    if (digits.size() > largest.size()) return std::nullopt;
    if (digits.size() == largest.size() && digits > largest) return std::nullopt;
    std::uint32_t magnitude = 0;
    for (char16_t c : digits) magnitude = magnitude * 10 + (c - u'0');
    return Signed(magnitude, minus);
  }
  for (const std::u16string prefix : {u"$", u"x", u"X", u"0x", u"0X"}) {
    if (rest.compare(0, prefix.size(), prefix) != 0) continue;
    const std::u16string body = rest.substr(prefix.size());
    if (!AllOf(body, IsHex)) continue;
    const std::u16string digits = WithoutLeadingZeros(body);
    if (digits.size() > 8) return std::nullopt;
    std::uint32_t pattern = 0;
    for (char16_t c : digits) pattern = pattern << 4 | HexValue(c);
    return Signed(pattern, minus);
  }
  return std::nullopt;
}

void Check(const QString& text) {
  const std::u16string units(reinterpret_cast<const char16_t*>(text.utf16()),
                             static_cast<size_t>(text.size()));
  const std::optional<int> expected = Model(units);
  for (const int def : {0, -1}) {
    const int got = StrToIntDef(text, def);
    const int want = expected.value_or(def);
    if (got != want) {
      std::fprintf(stderr, "StrToIntDef(\"%s\", %d) = %d, the model says %d\n",
                   qPrintable(text.toUtf8().toPercentEncoding(" +-$")), def, got, want);
      std::abort();
    }
  }
}

// Bytes drawn onto the characters that matter, so that most inputs are near some accepted form.
constexpr char16_t kAlphabet[] = u" +-$xX0123456789aAfFgG\t\u00a0\uff11";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* bytes = reinterpret_cast<const char*>(data);
  Check(QString::fromUtf8(bytes, static_cast<qsizetype>(size)));

  QString pairs;  // raw UTF-16 code units, lone surrogates included
  for (std::size_t i = 0; i + 1 < size; i += 2)
    pairs += QChar(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  Check(pairs);

  QString dense;
  for (std::size_t i = 0; i < size; ++i)
    dense += QChar(kAlphabet[data[i] % (std::size(kAlphabet) - 1)]);
  Check(dense);
  return 0;
}
