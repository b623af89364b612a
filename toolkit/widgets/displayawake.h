#pragma once
// The display kept awake while a program's windows are shown: no screen saver, no display
// power-off over a result left on the wall (platform::KeepDisplayAwake).
#include <initializer_list>

class QWidget;

// While any of `windows` is shown, until the first of them is destroyed; released at once when
// the last one is hidden.
void KeepDisplayAwakeWhileShown(std::initializer_list<QWidget*> windows);
