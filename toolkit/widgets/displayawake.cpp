/*
 * Holds one keep-awake object for a group of windows while at least one is visible. The object
 * watching them is a child of the first window and is destroyed with it; the others may go
 * earlier, as QPointer then reads null.
 */
#include "displayawake.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform.h"

namespace {
class AwakeWhileShown : public QObject {
 public:
  AwakeWhileShown(std::initializer_list<QWidget*> windows) : QObject(*windows.begin()) {
    for (QWidget* window : windows) {
      windows_.emplace_back(window);
      window->installEventFilter(this);
    }
    // Windows already visible send no new Show event, so the state is read once here.
    Follow();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) Follow();
    return QObject::eventFilter(watched, event);
  }

 private:
  // Looks at the whole group: of two shown windows, hiding one keeps the hold, hiding the other
  // releases it.
  void Follow() {
    bool shown = false;
    for (const QPointer<QWidget>& window : windows_)
      shown = shown || (window && window->isVisible());
    if (shown && !awake_)
      awake_ = platform::KeepDisplayAwake();
    else if (!shown)
      awake_.reset();
  }

  std::vector<QPointer<QWidget>> windows_;
  std::unique_ptr<QObject> awake_;
};
}  // namespace

void KeepDisplayAwakeWhileShown(std::initializer_list<QWidget*> windows) {
  if (windows.size() > 0) new AwakeWhileShown(windows);
}
