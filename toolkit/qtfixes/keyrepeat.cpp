#include "keyrepeat.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>

#include "platform.h"
#include "workarounds.h"

namespace {
// Sees every key press on its way to a shortcut or a control (a shortcut's press first comes as a
// shortcut override), and every release; the same press seen twice is judged the same way.
class RepeatWatcher : public QObject {
 public:
  bool heldRepeat = false;  // the last press seen

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
      Judge(*static_cast<const QKeyEvent*>(event));
    else if (event->type() == QEvent::KeyRelease) {
      const auto& release = *static_cast<const QKeyEvent*>(event);
      keys_[KeyOf(release)].lastRelease = release.timestamp();
    }
    return QObject::eventFilter(object, event);
  }

 private:
  struct Key {
    quint64 lastNew = 0;      // when its last press taken as new came
    quint64 lastRelease = 0;  // when its last release came
    bool pressed = false;     // a press of it was seen
  };
  static quint32 KeyOf(const QKeyEvent& event) {
    return event.nativeScanCode() ? event.nativeScanCode() : quint32(event.key()) | 0x80000000u;
  }

  void Judge(const QKeyEvent& press) {
    const int delay = platform::KeyRepeatDelayMs();
    if (delay == 0 || !WorkaroundOn(Workaround::KeyRepeat)) {
      heldRepeat = press.isAutoRepeat();
      return;
    }
    // A repeat is a release and a press with one timestamp, the delay after the key's press or
    // later. Qt's own mark of that pair is not waited for: it looks only at what has already been
    // read from the server, and under load the press of a pair may not have come yet. The
    // timestamps of a press and of its repeat are each rounded to the millisecond.
    const quint64 shortest = quint64(delay > 2 ? delay - 1 : delay);
    Key& key = keys_[KeyOf(press)];
    const quint64 at = press.timestamp();
    heldRepeat =
        key.pressed && key.lastRelease == at && at >= key.lastNew && at - key.lastNew >= shortest;
    if (!heldRepeat) key.lastNew = at;
    key.pressed = true;
  }
  QHash<quint32, Key> keys_;
};

RepeatWatcher* Watcher() {
  static QPointer<RepeatWatcher> watcher;  // one per application object
  if (!watcher && QCoreApplication::instance()) {
    watcher = new RepeatWatcher;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
    platform::KeyRepeatDelayMs();  // the server's delay read before the first key
  }
  return watcher;
}
}  // namespace

void WatchKeyRepeats() { Watcher(); }

bool PressIsHeldRepeat() {
  const RepeatWatcher* watcher = Watcher();
  return watcher && watcher->heldRepeat;
}
