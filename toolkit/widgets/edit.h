#pragma once
#include <QLineEdit>
#include <functional>

#include "graphics.h"

// A single-line edit whose change event fires at every change of its text, typed or set.
class TEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TEdit(QWidget* parent);
  std::function<void()> OnChange;
  void SetText(const QString& text) { setText(text); }
  QString Text() const { return text(); }
  void SetColor(const QColor& color);
};
