/*
 * Runs OnClick on toggled, so SetChecked fires it too when the state changes.
 */
#include "checkbox.h"

#include "handlererrors.h"

TCheckBox::TCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
  connect(this, &QCheckBox::toggled, this, [this] { RunHandler(this, OnClick); });
}
