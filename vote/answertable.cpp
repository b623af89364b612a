/*
 * Reads the answers and font sizes straight from the settings window's controls at each call, so
 * no copy can go stale. Text that is no number falls back to a default. The rest is pure
 * arithmetic that needs no window: button widths and positions, and the point where similar
 * captions part.
 */
#include "answertable.h"

#include <algorithm>
#include <climits>

#include "Unit2.h"
#include "sysutils.h"

namespace vote {

int AnswerCount(const TForm2& settings) {
  return std::clamp(settings.StringGrid1->RowCount() - 1, 1, kMaxAnswers);
}

QString AnswerCaption(const TForm2& settings, int i) {
  return Trim(settings.StringGrid1->Cell(0, i));
}

TColor AnswerColor(const TForm2& settings, int i) {
  return StrToIntDef(settings.StringGrid1->Cell(1, i), 255);
}

int AnswerFontSize(const TForm2& settings) { return AnswerFontSize(settings.Edit3->Text()); }
int MarkFontSize(const TForm2& settings) { return StrToIntDef(settings.Edit2->Text(), 16); }
int LegendFontSize(const TForm2& settings) { return StrToIntDef(settings.Edit4->Text(), 16); }
int QuestionFontSize(const TForm2& settings) {
  return StrToIntDef(Trim(settings.Edit5->Text()), 24);
}

int AnswerFontSize(const QString& typed) { return StrToIntDef(typed, 24); }

AnswerRow ComputeAnswerRow(int panelWidth, int count) {
  // Bringing the count to at least 1 also keeps the division from failing on 0.
  return {panelWidth / std::clamp(count, 1, kMaxAnswers)};
}

int AnswerRow::Left(int i) const {
  // Widened before multiplying, so a huge width cannot overflow int; width 63 puts button 3 at
  // 127.
  const long long left = static_cast<long long>(width) * (i - 1) + 1;
  return static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
}

qsizetype DistinctStart(const QStringList& captions, int i) {
  const QString& own = captions.at(i);
  qsizetype shared = 0;
  for (int j = 0; j < captions.size(); ++j) {
    if (j == i) continue;
    const QString& other = captions.at(j);
    const qsizetype most = std::min(own.size(), other.size());
    qsizetype n = 0;
    while (n < most && own[n] == other[n]) ++n;
    shared = std::max(shared, n);
  }
  // Nothing would be left to show: beside "Да, но", "Да" shares both its characters and gives 0,
  // while "Да, но" gives 2.
  if (shared >= own.size()) return 0;
  if (shared > 0 && own[shared - 1].isHighSurrogate()) --shared;  // a character stays whole
  return shared;
}

}  // namespace vote
