#pragma once
// The value correction dialog: one edit and OK. It only holds the text; the tally window reads
// it after the dialog closes.
#include "controls.h"
#include "forms.h"

namespace vote {

class TForm3 : public TForm {
  Q_OBJECT
 public:
  TForm3();
  TBitBtn* BitBtn1;
  TEdit* Edit1;
  void BitBtn1Click(QObject* Sender);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void DefineControls();
};

extern TForm3* Form3;

}  // namespace vote
