/*
 * The colour is kept only in the palette's Window role, which the automatic background fill paints
 * and Color reads back.
 */
#include "panel.h"

#include <QPalette>

#include "forms.h"

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  setAutoFillBackground(true);
}

void TPanel::SetColor(const QColor& color) {
  // Edits a copy of the palette, so its other roles keep their colours.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, color);
  setPalette(palette);
}

QColor TPanel::Color() const { return palette().color(QPalette::Window); }

void TPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  AlignChildren(this);
}
