/*
 * Turns Return or Enter into a click, reporting auto-repeats as handled although they click
 * nothing.
 */
#include "enterclick.h"

bool ClickedByEnter(QAbstractButton& button, const QKeyEvent& event) {
  const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
  if (!enter || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  if (!event.isAutoRepeat()) button.click();
  return true;
}
