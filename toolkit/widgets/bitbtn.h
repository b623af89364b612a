#pragma once
#include <QPushButton>
#include <functional>

#include "graphics.h"

// A push button with a caption; neither default nor cancel. When it has the focus it answers
// Return and Enter as it answers Space.
class TBitBtn : public QPushButton {
  Q_OBJECT
 public:
  explicit TBitBtn(QWidget* parent);
  std::function<void()> OnClick;
  void SetCaption(const QString& caption) { setText(caption); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
