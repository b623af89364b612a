#pragma once
// The standard controls the windows are defined with. Where Qt already behaves as needed the
// class only adds the event binding; the speed button draws itself (flat look, glyph with a
// transparent key colour). None of them knows the windows that use it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <functional>

#include "graphics.h"

// Places a control in its parent's client coordinates: left, top, width, height.
void SetBounds(QWidget* control, int left, int top, int width, int height);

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

class TSpeedButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TSpeedButton(QWidget* parent);
  std::function<void()> OnClick;
  int Tag = 0;
  void SetCaption(const QString& caption);
  QString Caption() const { return text(); }
  // Flat: no frame until the pointer is over it, and the parent's colour shows through.
  void SetFlat(bool flat);
  // Pixels of the glyph's bottom-left colour are drawn transparent; the glyph is centred and
  // clipped to the button.
  void SetGlyph(const QImage& glyph);
  const QPixmap& Glyph() const { return glyph_; }
  // Font size in points as typed; drawn within the drawable range.
  void SetFontSize(int points);
  int FontSize() const { return fontSize_; }
  void SetButtonFont(const QFont& font);
  // The caption as drawn: ending in an ellipsis when it is wider than the button. With a
  // distinct start, the characters before it (shared with another button's caption) give way to
  // an ellipsis first, so that the part telling the buttons apart is kept.
  QString ShownCaption() const;
  void SetDistinctStart(qsizetype start);

  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // A click held with the pointer survives the keyboard focus leaving (another window activated
  // meanwhile): only the pointer decides, as for a button that never takes the focus.
  void focusOutEvent(QFocusEvent* event) override;
  // A button that takes the focus (most take none) is pressed by Return and Enter, as by Space.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Runs Qt's handling of a press or release with its immediate repaint turned into an update,
  // painted with whatever the click changes elsewhere in the window.
  template <class F>
  void WithDeferredRepaint(F&& handle);
  void EndDeferredRepaint();
  bool deferring_ = false;
  // The caption as last drawn and what it was drawn from: eliding measures every character.
  mutable QString shownCaption_, shownFrom_;
  mutable QFont shownFont_;
  mutable int shownWidth_ = -1;
  mutable qsizetype shownStart_ = 0;
  qsizetype distinctStart_ = 0;
  bool flat_ = false;
  bool hover_ = false;
  bool pointerHeld_ = false;  // pressed with the left button, not yet released
  int fontSize_ = 0;
  QPixmap glyph_;
};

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

// Qt's group box does all a window definition asks of one.
using TGroupBox = QGroupBox;

// Its click event fires at every change of the checked state.
class TCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  TCheckBox(const QString& caption, QWidget* parent);
  std::function<void()> OnClick;
  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked) { setChecked(checked); }
};
