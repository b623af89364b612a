#pragma once
// The modal dialogs the windows open: the colour dialog, which keeps its colour and custom
// colours for the run only, and the Yes/No message dialog. Neither stores anything.
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

#include "graphics.h"

class TColorDialog {
 public:
  TColorDialog();
  // The window the dialog belongs to: it opens above it and centred on it.
  void SetOwner(QWidget* owner) { owner_ = owner; }
  // Opens modal from the colour confirmed last; true on OK, with Color() the choice.
  bool Execute();
  TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }

 private:
  QPointer<QWidget> owner_;
  TColor color_ = clBlack;
  std::array<QColor, 16> customColors_;
};

// A dialog of the custom kind: no icon, the program title, Yes (default) and No (cancel),
// centred on the screen, belonging to `owner` (the window that asks). Returns mrYes only when Yes
// was chosen.
int MessageDlgYesNo(const QString& text, QWidget* owner = nullptr);

// A message of the same kind with OK only.
void ShowMessage(const QString& text, QWidget* owner = nullptr);
