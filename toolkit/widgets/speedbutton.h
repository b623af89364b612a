#pragma once
// The speed button: draws itself (flat look, glyph with a transparent key colour) and takes no
// focus.
#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <functional>

#include "graphics.h"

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
