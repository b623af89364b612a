#include "paintthreads.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QtGlobal>
#include <algorithm>
#include <memory>

#include "platform.h"
#include "workarounds.h"

bool KeepPaintingThreads() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt 6.8.2 hands that work to a pool of its GUI's own (QThreadPoolPrivate::qtGuiInstance()),
  // not the global one, and waits on it the same way; threads started here would only spend the
  // limit. Without that pool (QT_NO_GUI_THREADPOOL, set before any window paints) every part runs
  // on the painting thread, and nothing waits on a thread that never started.
  if (WorkaroundOn(Workaround::PaintThreads)) qputenv("QT_NO_GUI_THREADPOOL", "1");
  return true;
#else
  // Qt 6.4.2 shares that work out over QThreadPool::globalInstance().
  if (!WorkaroundOn(Workaround::PaintThreads)) return true;
  static int kept = 0;  // the pool is the process's, whatever the application objects
  if (kept > 0) return true;
  QThreadPool* pool = QThreadPool::globalInstance();
  platform::KeepThreadsSmall();
  pool->setStackSize(uint(platform::kThreadStack));
  pool->setExpiryTimeout(-1);
  const int wanted = ThreadsAffordable() ? std::clamp(pool->maxThreadCount(), 1, 4) : 1;
  // Each part waits until all have started, so that each takes a thread of its own. Shared, so
  // that a part whose thread failed to start after all can never reach freed memory.
  struct Gate {
    QSemaphore started, open;
  };
  const auto gate = std::make_shared<Gate>();
  int asked = 0;
  // Each with one more to spare, for a thread Qt may still start: one probe for all of them and
  // the spare, and only where that fails one for each, to find how many can be had.
  const bool all = platform::ThreadsCanStart(wanted + 1, platform::kThreadStack);
  while (asked < wanted && (all || platform::ThreadsCanStart(2, platform::kThreadStack))) {
    pool->start([gate] {
      gate->started.release();
      gate->open.acquire();
    });
    ++asked;
  }
  if (!gate->started.tryAcquire(asked, 5000))
    kept = gate->started.available();
  else
    kept = asked;
  gate->open.release(asked);
  // Threads that never started still count as busy: with them in the maximum the pool hands every
  // part to a thread it has.
  pool->setMaxThreadCount(std::max(asked, 1));
  return kept > 0;
#endif
}
