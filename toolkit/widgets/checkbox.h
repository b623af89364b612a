#pragma once
#include <QCheckBox>
#include <functional>

#include "graphics.h"

// Its click event fires at every change of the checked state.
class TCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  TCheckBox(const QString& caption, QWidget* parent);
  std::function<void()> OnClick;
  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked) { setChecked(checked); }
};
