/*
 * Shares a panel's width among equal buttons and reads a typed font size.
 */
#include "answerrow.h"

#include <algorithm>
#include <climits>

#include "sysutils.h"

AnswerRow ComputeAnswerRow(int panelWidth, int count) {
  return {panelWidth / std::clamp(count, 1, 10)};
}

int AnswerRow::Left(int i) const {
  // Multiplied as long long, since an extreme width could overflow int.
  const long long left = static_cast<long long>(width) * (i - 1) + 1;
  return static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
}

int AnswerFontSize(const QString& typed) { return StrToIntDef(typed, 24); }
