/*
 * Places a control, taking a negative width or height as 0.
 */
#include "controls.h"

#include <algorithm>

void SetBounds(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(left, top, std::max(0, width), std::max(0, height));
}
