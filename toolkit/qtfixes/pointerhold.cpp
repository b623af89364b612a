/*
 * The hold lasts as long as the object; where none was taken, holder_ stays empty and the
 * destructor does nothing.
 */
#include "pointerhold.h"

#include "workarounds.h"

PointerHold::PointerHold(const QWidget* window) {
  if (WorkaroundOn(Workaround::PointerHold) && window->isVisible() && !QWidget::mouseGrabber())
    holder_.emplace().grabMouse();
}

PointerHold::~PointerHold() {
  if (holder_) holder_->releaseMouse();
}
