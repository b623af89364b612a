#include "keyrepeat.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>

#include "workarounds.h"

namespace {
constexpr quint64 kShortestRepeatDelayMs = 100;

// Sees every key press on its way to a shortcut or a control (a shortcut's press first comes as a
// shortcut override); the same press seen twice is judged the same way.
class RepeatWatcher : public QObject {
 public:
  bool heldRepeat = false;  // the last press seen

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
      Judge(*static_cast<const QKeyEvent*>(event));
    return QObject::eventFilter(object, event);
  }

 private:
  void Judge(const QKeyEvent& press) {
    const quint32 key =
        press.nativeScanCode() ? press.nativeScanCode() : quint32(press.key()) | 0x80000000u;
    const quint64 at = press.timestamp();
    auto last = lastNew_.find(key);
    heldRepeat = press.isAutoRepeat() && (!WorkaroundOn(Workaround::KeyRepeat) ||
                                          (last != lastNew_.end() && at >= last.value() &&
                                           at - last.value() >= kShortestRepeatDelayMs));
    if (!heldRepeat) lastNew_.insert(key, at);
  }
  QHash<quint32, quint64> lastNew_;  // per key, when its last new press came
};

RepeatWatcher* Watcher() {
  static QPointer<RepeatWatcher> watcher;  // one per application object
  if (!watcher && QCoreApplication::instance()) {
    watcher = new RepeatWatcher;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
  }
  return watcher;
}
}  // namespace

void WatchKeyRepeats() { Watcher(); }

bool PressIsHeldRepeat() {
  const RepeatWatcher* watcher = Watcher();
  return watcher && watcher->heldRepeat;
}
