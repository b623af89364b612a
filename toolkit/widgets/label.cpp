/*
 * Holds a caption as set, as drawable text with plain line breaks, and as the text the base label
 * shows, perhaps elided. Caption and font changes rebuild the last from the second in UpdateShown,
 * then let Fit size the label. A resize rebuilds it only while eliding, since the cut depends on
 * the width.
 */
#include "label.h"

#include <QResizeEvent>
#include <algorithm>

#include "forms.h"
#include "handlererrors.h"

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setWordWrap(false);
}

void TLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  shown_ = DrawableText(caption);
  // Pairs go first: otherwise "a\r\nb" would become "a\n\nb", with an empty line between.
  shown_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown_.replace(u'\r', u'\n');
  UpdateShown();
  Fit();
}

void TLabel::SetEllipsis(bool ellipsis) {
  ellipsis_ = ellipsis;
  UpdateShown();
}

void TLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  if (ellipsis_) UpdateShown();
}

void TLabel::UpdateShown() {
  QString text = shown_;
  bool elided = false;
  if (ellipsis_) {
    const QFontMetrics metrics(font());
    QStringList lines = shown_.split(u'\n');
    for (QString& line : lines) {
      const QString cut = metrics.elidedText(line, Qt::ElideRight, width());
      if (cut != line) {
        line = cut;
        elided = true;
      }
    }
    text = lines.join(u'\n');
  }
  if (text != this->text()) setText(text);
  // While a line stays cut the tooltip is set anew, since the caption may have changed though
  // elided_ has not.
  if (elided != elided_ || elided) setToolTip(elided ? shown_ : QString());
  elided_ = elided;
  UpdateSpokenName();
}

void TLabel::SetSpokenFallback(const QString& name) {
  spokenFallback_ = name;
  UpdateSpokenName();
}

void TLabel::UpdateSpokenName() {
  // Elided, the label would be read as drawn; a screen reader says the whole caption instead.
  setAccessibleName(caption_.isEmpty() ? spokenFallback_ : elided_ ? shown_ : QString());
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  Fit();
}

void TLabel::SetCentered(bool centered) {
  setAlignment(centered ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop));
}

void TLabel::SetFontColor(const QColor& color) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, color);
  setPalette(palette);
}

void TLabel::SetFontSize(int points) {
  fontSize_ = points;
  setFont(WithPointSize(font(), points));
  UpdateShown();
  Fit();
}

void TLabel::SetLabelFont(const QFont& font) {
  setFont(font);
  // -1 for a font sized in pixels, which FontSize() then returns.
  fontSize_ = font.pointSize();
  UpdateShown();
  Fit();
}

void TLabel::Fit() {
  if (!autoSize_) return;
  const QFontMetrics metrics(font());
  // Measured on shown_, not on the elided text, so a label cut at its old width can grow.
  const QStringList lines = shown_.split(u'\n');
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  const int height = metrics.height() * static_cast<int>(std::max<qsizetype>(1, lines.size()));
  if (AlignOf(this) == TAlign::Top || AlignOf(this) == TAlign::Bottom) {
    // An aligned label keeps its width; its new height can move its siblings, so the parent is
    // laid out again.
    resize(this->width(), height);
    if (parentWidget()) AlignChildren(parentWidget());
  } else {
    resize(width, height);
  }
}
