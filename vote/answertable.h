#pragma once
// The answers as the settings window holds them: how many there are, each one's caption and
// colour, and the font sizes typed for the tally window. Each reader looks at the settings
// window's controls at the call and keeps nothing, so the tally follows every edit; the
// conversions of typed text, with their defaults for what is no number, live here only. Also the
// answer buttons' arithmetic, as plain functions that any input can be checked against.
#include <QString>
#include <QStringList>

#include "graphics.h"

namespace vote {

class TForm2;

// The tally window has this many answer buttons and counts, 1-based.
constexpr int kMaxAnswers = 10;

// The table's rows below its header, brought into 1 ... kMaxAnswers.
int AnswerCount(const TForm2& settings);
// Answer i's caption, trimmed.
QString AnswerCaption(const TForm2& settings, int i);
// Answer i's colour as typed in its cell; red (255) when the cell holds no number.
TColor AnswerColor(const TForm2& settings, int i);

// Font sizes in points as typed: each a default when its box holds no number.
int AnswerFontSize(const TForm2& settings);    // the answer buttons: 24, untrimmed
int MarkFontSize(const TForm2& settings);      // the text over each bar: 16
int LegendFontSize(const TForm2& settings);    // the legend: 16
int QuestionFontSize(const TForm2& settings);  // the question, trimmed: 24

// The answer buttons' font size from the typed text, untrimmed; 24 when it is no number.
int AnswerFontSize(const QString& typed);

// The answer buttons share the panel's width: each is width div count wide, truncated, and they
// stand side by side from x = 1. Defined for any count (brought into 1 ... kMaxAnswers) and any
// width.
struct AnswerRow {
  int width;
  int Left(int i) const;  // the left of button i, 1-based
};
AnswerRow ComputeAnswerRow(int panelWidth, int count);

// Where caption i (0-based) begins to differ from the others that begin as it does: the
// characters before it are shared with another caption, so that an ellipsis may stand for them
// and the part that tells the answers apart stays in sight ("Скорее да", "Скорее нет": 7). 0 when
// no other caption shares its beginning, or when another begins with all of it.
qsizetype DistinctStart(const QStringList& captions, int i);

}  // namespace vote
