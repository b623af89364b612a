#pragma once
#include <QColor>
#include <QFrame>

#include "graphics.h"

// A raised panel; its colour fills it.
class TPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TPanel(QWidget* parent);
  void SetColor(const QColor& color);
  QColor Color() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
