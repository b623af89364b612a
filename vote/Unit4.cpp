#include "Unit4.h"

#include <QApplication>
#include <QScreen>

#include "Unit1.h"
#include "resultsview.h"

namespace vote {

TForm4* Form4 = nullptr;

TForm4::TForm4() { DefineControls(); }

void TForm4::DefineControls() {
  SetBorderStyle(TBorderStyle::None);
  SetCaption(QStringLiteral("Результаты голосования"));
  // The operator's keys stay with the tally window: this one is only looked at.
  setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));

  Label1 = new TLabel(this);
  DefineQuestion(Label1);
  Chart1 = new TChart(this);
  DefineResultsChart(Chart1);
  AlignChildren(this);
  blank_ = new BlackCover(this);
}

void TForm4::ShowOn(QScreen* target) {
  if (!target) return;
  if (isVisible() && screen() == target) {
    if (geometry() != target->geometry()) setGeometry(target->geometry());
    return;
  }
  // Moved as a hidden window: a full-screen one keeps to the screen it was made full on.
  hide();
  setScreen(target);
  setGeometry(target->geometry());
  // Not showFullScreen(), which would also ask for the keyboard.
  setWindowState(Qt::WindowFullScreen);
  show();
}

void TForm4::Follow(const TForm1& tally) {
  Label1->SetCaption(tally.Label1->Caption());
  Label1->SetFontSize(tally.Label1->FontSize());
  Label1->SetFontColor(tally.Label1->palette().color(QPalette::WindowText));
  Chart1->SetLegendVisible(tally.Chart1->LegendVisible());
  Chart1->SetLegendFontSize(tally.Chart1->LegendFontSize());
  auto* series = new TBarSeries(Chart1);
  Chart1->ClearSeriesList();
  series->SetParentChart(Chart1);
  if (!tally.Chart1->SeriesList().isEmpty()) {
    const TBarSeries* shown = tally.Chart1->SeriesList().front();
    series->SetMarksFontSize(shown->MarksFontSize());
    for (int i = 0; i < shown->Count(); ++i)
      series->Add(shown->Value(i), shown->Label(i), shown->Color(i));
  }
  Chart1->setAccessibleDescription(tally.Chart1->accessibleDescription());
}

void TForm4::SetBlanked(bool blanked) { blank_->setVisible(blanked); }

bool TForm4::Blanked() const { return !blank_->isHidden(); }

// Should the window system hand it the keyboard all the same (a click on it), it goes back to
// the tally window.
void TForm4::changeEvent(QEvent* event) {
  TForm::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && Form1)
    Form1->activateWindow();
}

}  // namespace vote
