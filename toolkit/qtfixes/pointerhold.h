#pragma once
// Holds the pointer inside the program while a window shows many children at once.
//
// Qt asks the display server for the pointer's place, one synchronous round trip, at each
// showing of a child of a shown window that the pointer was last seen in, to send the child an
// enter event. It asks nothing while a widget holds the pointer (QWidget::mouseGrabber() set):
// enter and leave belong to the holder then. The holder here is a widget that is never shown,
// so it has no system window and the display server grabs nothing: a program stopped with it
// held leaves no other client waiting for the pointer.
//
// Conditions, each pinned by tests/toolkit/tst_pointerhold.cpp: Qt skips the question while
// another widget holds the pointer; grabMouse() on a widget without a system window takes no
// grab on the display (also tests/e2e/moodscreen_pointer_grab.sh); releasing it hands the next
// press to the widget under the pointer. The work-around's name is "pointer-hold"
// (workarounds.h).
#include <QWidget>
#include <optional>

class PointerHold {
 public:
  // Holds the pointer only where `window` is shown and no widget holds it already, and where the
  // work-around is on.
  explicit PointerHold(const QWidget* window);
  ~PointerHold();
  PointerHold(const PointerHold&) = delete;
  PointerHold& operator=(const PointerHold&) = delete;

  // The widget that holds the pointer, or null where nothing is held.
  const QWidget* Holder() const { return holder_ ? &*holder_ : nullptr; }

 private:
  std::optional<QWidget> holder_;  // never shown, so never given a system window
};
