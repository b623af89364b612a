#pragma once
// The answer buttons' arithmetic as plain functions, so that it can be checked on any input
// without a window.
#include <QString>

// The answer buttons share the panel's width: each is width div count wide, truncated, and they
// stand side by side from x = 1. Defined for any count (brought into 1 ... 10) and any width.
struct AnswerRow {
  int width;
  int Left(int i) const;  // the left of button i, 1-based
};
AnswerRow ComputeAnswerRow(int panelWidth, int count);

// The answer buttons' font size in points from the typed text, untrimmed; 24 when it is no number.
int AnswerFontSize(const QString& typed);
