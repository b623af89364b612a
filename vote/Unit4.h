#pragma once
// The presentation window: the question and the chart alone, full screen on a screen of their
// own (the projector) while the tally window stays on the operator's and keeps the keyboard. It
// holds nothing: it takes what the tally window shows each time that changes.
#include "chart.h"
#include "controls.h"
#include "forms.h"

class QScreen;

namespace vote {

class TForm1;

class TForm4 : public TForm {
  Q_OBJECT
 public:
  TForm4();

  TLabel* Label1;
  TChart* Chart1;

  // Full screen on `target`, without taking the keyboard from the tally window.
  void ShowOn(QScreen* target);
  // The question and the chart as `tally` shows them now.
  void Follow(const TForm1& tally);
  // Black over everything, or the question and the chart again.
  void SetBlanked(bool blanked);
  bool Blanked() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void DefineControls();
  QWidget* blank_ = nullptr;
};

extern TForm4* Form4;

}  // namespace vote
