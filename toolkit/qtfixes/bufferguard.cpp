/*
 * Tests whether memory can be had for a window's pixels, and uses the answer in two places:
 * ShowingFits before a window is shown, and an application-wide event filter that turns back a
 * growing resize before the window handles it.
 */
#include "bufferguard.h"

#include <QApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>
#include <cstdio>

#include "platform.h"
#include "workarounds.h"

bool BufferFits(QSize size) {
  // Widened to 64 bits before multiplying, so a huge size cannot overflow int: 8192 x 8192 asks
  // for 256 MiB plus the 8 MiB spare.
  return platform::MemoryAvailable(qint64(size.width()) * size.height() * 4 + (qint64(8) << 20));
}

bool ShowingFits(const QWidget* window) {
  if (!WorkaroundOn(Workaround::BufferGuard) || BufferFits(window->size())) return true;
  std::fprintf(stderr, "%s: недостаточно памяти, чтобы показать окно \"%s\"\n",
               qPrintable(QCoreApplication::applicationName()), qPrintable(window->windowTitle()));
  return false;
}

namespace {
class BufferGuard : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Resize || !object->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(object);
    const auto* resize = static_cast<QResizeEvent*>(event);
    const auto area = [](QSize size) { return qint64(size.width()) * size.height(); };
    // The memory probe comes last, so only a top-level window growing from a known size pays for
    // it.
    if (!window->isWindow() || !resize->oldSize().isValid() ||
        area(resize->size()) <= area(resize->oldSize()) || BufferFits(resize->size()))
      return false;
    window->resize(resize->oldSize());
    return true;
  }
};
}  // namespace

void GuardWindowBuffers() {
  static QPointer<BufferGuard> guard;  // one per application object, whatever the runs of a test
  if (guard || !qApp) return;
  guard = new BufferGuard;
  guard->setParent(qApp);
  qApp->installEventFilter(guard);
}
