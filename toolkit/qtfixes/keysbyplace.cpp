#include "keysbyplace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

#include "platform.h"
#include "workarounds.h"

namespace {

// Whether Qt's own matching can find the key: a Latin letter, a digit, a sign, or a named key.
bool QtMatchesItself(int key) { return key < 0x80 || key >= Qt::Key_Escape; }

// Whether `shortcut` would be asked by Qt in the active window `window` now.
bool InContext(const QShortcut* shortcut, const QWidget* window) {
  const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
  if (!owner || !shortcut->isEnabled() || !owner->isVisible() || !owner->isEnabled()) return false;
  const QWidget* focus = QApplication::focusWidget();
  switch (shortcut->context()) {
    case Qt::WidgetShortcut: return focus == owner;
    case Qt::WidgetWithChildrenShortcut:
      return focus && (focus == owner || owner->isAncestorOf(focus));
    case Qt::WindowShortcut: return owner->window() == window;
    case Qt::ApplicationShortcut: return true;
  }
  return false;
}

class ShortcutsByPlace : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) return Override(static_cast<QKeyEvent*>(event));
    // The key that a shortcut took does not reach the control with the focus as well.
    if (event->type() == QEvent::KeyPress && swallow_) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->nativeScanCode() == swallowCode_ && key->key() == swallowKey_) {
        swallow_ = false;
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool Override(QKeyEvent* event) {
    swallow_ = false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Shortcuts of letters and signs are held with Ctrl or Alt; typed text is left alone.
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)) || QtMatchesItself(event->key()))
      return false;
    const int latin = platform::LatinKeyAtPlace(*event);
    QWidget* window = QApplication::activeWindow();
    if (latin == Qt::Key_unknown || !window) return false;
    // A control that takes the Latin key itself (an edit's Ctrl+Z is its undo) keeps it here too:
    // the key goes on as Qt has it.
    if (QWidget* focus = QApplication::focusWidget()) {
      QKeyEvent asked(QEvent::ShortcutOverride, latin, event->modifiers(), event->nativeScanCode(),
                      event->nativeVirtualKey(), event->nativeModifiers());
      asked.ignore();
      QCoreApplication::sendEvent(focus, &asked);
      if (asked.isAccepted()) return false;
    }
    const QKeySequence keys(QKeyCombination(modifiers, Qt::Key(latin)));
    QList<QShortcut*> found;
    for (QShortcut* shortcut : window->findChildren<QShortcut*>())
      if (InContext(shortcut, window) && shortcut->keys().contains(keys)) found << shortcut;
    if (found.isEmpty()) return false;
    // Taken: the key is the shortcut's, as the Latin key would have been.
    event->accept();
    swallow_ = true;
    swallowCode_ = event->nativeScanCode();
    swallowKey_ = event->key();
    QShortcut* shortcut = found.front();
    if (event->isAutoRepeat() && !shortcut->autoRepeat()) return true;
    if (found.size() > 1)
      emit shortcut->activatedAmbiguously();
    else
      emit shortcut->activated();
    return true;
  }

  bool swallow_ = false;
  quint32 swallowCode_ = 0;
  int swallowKey_ = 0;
};

}  // namespace

void MatchShortcutsByPlace() {
  if (!WorkaroundOn(Workaround::KeysByPlace)) return;
  static QObject* const installed = [] {
    auto* filter = new ShortcutsByPlace(qApp);
    qApp->installEventFilter(filter);
    return filter;
  }();
  (void)installed;
}
