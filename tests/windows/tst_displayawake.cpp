// The display kept awake on Windows: while a hold lives, the main thread's execution state asks
// for the display (and keeps asking, ES_CONTINUOUS); once the last hold ends, it asks for nothing.
#include <windows.h>

#include <QtTest>

#include "platform.h"

class TestDisplayAwake : public QObject {
  Q_OBJECT
 private slots:
  void heldWhileAHoldLives() {
    // The state as it is now, read by setting it to what it was.
    auto state = [](EXECUTION_STATE probe) {
      const EXECUTION_STATE before = SetThreadExecutionState(probe);
      return before & (ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    };
    auto hold = platform::KeepDisplayAwake();
    QCOMPARE(state(ES_CONTINUOUS | ES_DISPLAY_REQUIRED),
             EXECUTION_STATE(ES_CONTINUOUS | ES_DISPLAY_REQUIRED));
    auto second = platform::KeepDisplayAwake();
    hold.reset();
    QCOMPARE(state(ES_CONTINUOUS | ES_DISPLAY_REQUIRED),
             EXECUTION_STATE(ES_CONTINUOUS | ES_DISPLAY_REQUIRED));
    second.reset();
    QCOMPARE(state(ES_CONTINUOUS), EXECUTION_STATE(ES_CONTINUOUS));
  }
};

QTEST_GUILESS_MAIN(TestDisplayAwake)
#include "tst_displayawake.moc"
