#pragma once
// A label of a window's definition: its caption, font and fit.
#include <QLabel>

#include "graphics.h"

class TLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TLabel(QWidget* parent);
  // The caption as set; a carriage return in it is shown as a line break.
  void SetCaption(const QString& caption);
  QString Caption() const { return caption_; }
  // Sizes the label to its text (one line high even when empty).
  void SetAutoSize(bool autoSize);
  // Text centred horizontally (and vertically).
  void SetCentered(bool centered);
  void SetFontColor(const QColor& color);
  // Font size in points as typed; drawn within the drawable range.
  void SetFontSize(int points);
  int FontSize() const { return fontSize_; }
  void SetLabelFont(const QFont& font);
  // What a screen reader says while the caption is empty; otherwise it reads the caption.
  void SetSpokenFallback(const QString& name);
  // A line wider than the label ends in an ellipsis; the whole caption is then its tooltip.
  void SetEllipsis(bool ellipsis);
  bool Elided() const { return elided_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fit();
  void UpdateShown();
  void UpdateSpokenName();
  QString caption_;
  QString shown_;  // the caption as drawn, before any ellipsis
  QString spokenFallback_;
  bool autoSize_ = false;
  bool ellipsis_ = false;
  bool elided_ = false;
  int fontSize_ = 0;
};
