#pragma once
// The modal dialogs the windows open: the colour dialog, which keeps its colour and custom
// colours for the run only, and the Yes/No message dialog. Neither stores anything.
#include <QColor>
#include <QString>
#include <array>

#include "graphics.h"

class TColorDialog {
 public:
  TColorDialog();
  // Opens modal from the colour confirmed last; true on OK, with Color() the choice.
  bool Execute();
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }

 private:
  TColor color_ = clBlack;
  std::array<QColor, 16> customColors_;
};

// A dialog of the custom kind: no icon, the program title, Yes (default) and No (cancel),
// centred on the screen. Returns mrYes only when Yes was chosen.
int MessageDlgYesNo(const QString& text);
