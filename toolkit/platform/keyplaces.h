#pragma once
// A key's place on a PC keyboard, the same whatever the layout: the kernel's key code (Linux's
// KEY_*), which is also the keyboard's scan code of set 1 that Windows reports, and X11's and
// Wayland's XKB key code less 8. Inside the platform only.
#include <QtGlobal>

namespace platform {

// The Latin key at the place of kernel key code `code` on a US keyboard: the digits, letters and
// punctuation of the main block; Qt::Key_unknown for any other place.
int LatinKeyAtKernelCode(quint32 code);

}  // namespace platform
