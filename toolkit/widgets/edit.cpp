/*
 * Forwards textChanged to OnChange and limits the text's length.
 */
#include "edit.h"

#include "handlererrors.h"

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  setMaxLength(kMaxTypedChars);
  connect(this, &QLineEdit::textChanged, this, [this] { RunHandler(this, OnChange); });
}

void TEdit::SetColor(const QColor& color) {
  // Edits a copy of the current palette, so the other colours stay.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, color);
  setPalette(palette);
}
