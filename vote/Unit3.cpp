#include "Unit3.h"

#include <QKeyEvent>

#include "Unit1.h"

namespace vote {

TForm3* Form3 = nullptr;

TForm3::TForm3() { DefineControls(); }

void TForm3::DefineControls() {
  SetBorderStyle(TBorderStyle::ToolWindow);
  SetPopupParent(Form1);
  SetCaption(QStringLiteral("правка значения"));
  SetDesignBounds(430, 207, 201, 55);
  setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));

  BitBtn1 = new TBitBtn(this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  SetBounds(BitBtn1, 152, 16, 43, 25);
  BitBtn1->SetCaption(QStringLiteral("OK"));
  BitBtn1->OnClick = [this] { BitBtn1Click(BitBtn1); };

  Edit1 = new TEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setAccessibleName(QStringLiteral("значение"));
  SetBounds(Edit1, 8, 16, 129, 21);
  Edit1->SetText(QStringLiteral("Edit1"));

  setTabOrder(BitBtn1, Edit1);
}

void TForm3::BitBtn1Click(QObject*) { SetModalResult(mrOk); }

// Esc closes the dialog as its close box does: without OK, so the count stays.
void TForm3::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  TForm::keyPressEvent(event);
}

// The dialog is opened from the keyboard as often as by a click: OK shows its focus frame at once,
// as it does after a Tab, not only once a key has moved the focus. Each opening starts on OK,
// though the window would keep the value's focus from the last one.
void TForm3::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  if (!event->spontaneous()) BitBtn1->setFocus(Qt::OtherFocusReason);
  setAttribute(Qt::WA_KeyboardFocusChange);
}

}  // namespace vote
