/*
 * Turns counts into clipboard text in two passes. ShareTenths first works out all the shares
 * together, because the tenths left over by rounding can only be dealt out once every remainder is
 * known. ResultsText then writes the rows and sums counts and shares as it goes, for the closing
 * line.
 */
#include "resultstext.h"

#include <QLocale>
#include <algorithm>
#include <numeric>

#include "sysutils.h"

std::vector<std::int64_t> ShareTenths(const std::vector<int>& counts) {
  std::int64_t total = 0;
  for (const int count : counts) total += count;
  std::vector<std::int64_t> shares(counts.size(), 0);
  if (total == 0) return shares;
  // The share's sign follows the count's over a positive total; |1000 x count| < 2^42.
  const std::int64_t sign = total < 0 ? -1 : 1;
  total *= sign;
  std::vector<std::int64_t> remainders(counts.size());
  std::int64_t given = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    const std::int64_t scaled = 1000 * sign * std::int64_t{counts[i]};
    std::int64_t floor = scaled / total, rest = scaled % total;
    // For counts -1 and 4 the total is 3: -1000 / 3 gives -333, rest -1, corrected to -334, rest
    // 2. With every rest in 0 ... total - 1, the remainders can be compared and the tenths left
    // over are never negative.
    if (rest < 0) {  // division truncates toward zero: rounded down instead
      floor -= 1;
      rest += total;
    }
    shares[i] = floor;
    remainders[i] = rest;
    given += floor;
  }
  // What is left is the sum of the remainders over the total: fewer tenths than there are counts.
  std::vector<size_t> order(counts.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return remainders[a] > remainders[b]; });
  // Counts 1, 1, 1 get 333 each, so one tenth is left; the stable sort keeps the tied counts in
  // order and the first becomes 334.
  for (std::int64_t left = 1000 - given, k = 0; left > 0; --left, ++k) ++shares[order[size_t(k)]];
  return shares;
}

namespace {
QString Cell(QString text) {
  for (QChar& c : text)
    if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
  return text;
}

QString Count(std::int64_t count, bool grouped) {
  return grouped ? FormatFloatGrouped(double(count)) : QString::number(count);
}

QString Share(std::int64_t tenths, bool grouped) {
  // The sign is taken off before dividing and written separately: -5 tenths has the whole part 0,
  // which alone would lose the minus of -0.5 %.
  const std::int64_t whole = (tenths < 0 ? -tenths : tenths) / 10;
  const int tenth = int((tenths < 0 ? -tenths : tenths) % 10);
  return (tenths < 0 ? QStringLiteral("-") : QString()) + Count(whole, grouped) +
         QLocale::system().decimalPoint() + QChar(u'0' + tenth) + u'%';
}
}  // namespace

QString ResultsText(const QString& title, const std::vector<ResultRow>& rows, bool grouped) {
  std::vector<int> counts;
  for (const ResultRow& row : rows) counts.push_back(row.count);
  const std::vector<std::int64_t> shares = ShareTenths(counts);
  QString text;
  if (!title.isEmpty()) text += Cell(title) + u'\n';
  std::int64_t total = 0, shared = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    text += Cell(rows[i].caption) + u'\t' + Count(rows[i].count, grouped) + u'\t' +
            Share(shares[i], grouped) + u'\n';
    total += rows[i].count;
    shared += shares[i];
  }
  text +=
      QStringLiteral("Всего\t") + Count(total, grouped) + u'\t' + Share(shared, grouped) + u'\n';
  return text;
}
