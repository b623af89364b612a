/*
 * An application-wide event filter that asks whether the clipboard answers before a line edit or
 * spin box handles an event that may read it. Without an answer the event stops here; otherwise it
 * goes on unchanged.
 */
#include "pasteguard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include "platform.h"

namespace {
class PasteGuard : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!qobject_cast<QLineEdit*>(object) && !qobject_cast<QAbstractSpinBox*>(object)) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
          return GiveUp(event, false);
        return false;
      // A middle click pastes the primary selection, not the clipboard, so that is the one asked
      // about.
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
          return GiveUp(event, true);
        return false;
      case QEvent::ContextMenu: return GiveUp(event, false);
      default: return false;
    }
  }

 private:
  static bool GiveUp(QEvent* event, bool primary) {
    if (platform::ClipboardAnswers(primary)) return false;
    // Accepted as well as filtered out, so that the event does not count as unhandled and pass on
    // to a parent widget.
    event->accept();
    return true;
  }
};
}  // namespace

void GuardPastes() {
  static QPointer<PasteGuard> guard;  // one per application object
  if (guard || !qApp) return;
  guard = new PasteGuard;
  guard->setParent(qApp);
  qApp->installEventFilter(guard);
}
