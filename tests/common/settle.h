#pragma once
// Waits on conditions instead of fixed times: until every event already queued has been handled,
// or until a window has nothing left to paint. Each gives up after a bounded time and says so
// through its result, for a QVERIFY at the call.
#include <private/qwindow_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace testwait {

// Handles the window system's events and every event posted before the call, and what they
// post in turn at the same priority: what an action sets off in the event loop has happened (or
// never will) once this returns true. A posted marker is reached only after the events before
// it; a modal loop opened meanwhile runs inside, so the marker is reached only once it closes.
inline bool Settle(int timeoutMs = 5000) {
  const QDeadlineTimer deadline(timeoutMs);
  for (int round = 0; round < 2; ++round) {  // twice: what the first round's events post too
    QWindowSystemInterface::flushWindowSystemEvents();
    auto reached = std::make_shared<bool>(false);  // outlives a time-out
    QMetaObject::invokeMethod(
        qApp, [reached] { *reached = true; }, Qt::QueuedConnection);
    while (!*reached) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
  }
  return true;
}

// Waits until `widget`'s window has painted and flushed everything asked of it: no posted event
// left (update requests are posted at a low priority, after the marker of Settle) and no update
// request pending on the window.
inline bool WaitForPaints(QWidget* widget, int timeoutMs = 5000) {
  const QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    if (!Settle(int(deadline.remainingTime()))) return false;
    QCoreApplication::sendPostedEvents();  // the low-priority ones too
    QWindow* handle = widget->window()->windowHandle();
    if (!handle || !QWindowPrivate::get(handle)->updateRequestPending) return true;
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
}

}  // namespace testwait
