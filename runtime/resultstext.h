#pragma once
// The result as text for the clipboard, beside the picture: one line for each answer with its
// caption, count and share, tab-separated so that a spreadsheet pastes it into columns.
#include <QString>
#include <cstdint>
#include <vector>

// Each count's share of their sum in tenths of a percent, adding up to exactly 1000 (100.0 %):
// every share is first its exact value rounded down, then the tenths left over go one each to
// the largest remainders, the earlier count first where remainders tie. A sum of 0 (no votes, or
// counts that cancel out) gives every share 0: there is nothing to share. The sums are exact in
// 64 bits for any 32-bit counts, negative ones included (a correction may store one), whose
// shares then fall below 0 or rise above 1000.
std::vector<std::int64_t> ShareTenths(const std::vector<int>& counts);

struct ResultRow {
  QString caption;
  int count = 0;
};

// The title's line (none for an empty title), a line for each row (caption, count, share in
// percent with one decimal) and the total's line ("Всего", the sum of the counts, the sum of the
// shares). Counts are digit-grouped by the system's separator where `grouped`, as a chart's
// legend shows them, else plain; shares take the system's decimal point. Tabs and line breaks in
// a caption become spaces, so that every row keeps its three columns.
QString ResultsText(const QString& title, const std::vector<ResultRow>& rows, bool grouped);
