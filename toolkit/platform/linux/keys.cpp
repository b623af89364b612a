// Keys by their place: X11 and Wayland both report XKB key codes, the kernel's key codes plus 8,
// the same for a key's place whatever the layout.
#include <QKeyEvent>

#include "keyplaces.h"
#include "platform.h"

namespace platform {

int LatinKeyAtPlace(const QKeyEvent& event) {
  const quint32 code = event.nativeScanCode();
  return code >= 8 ? LatinKeyAtKernelCode(code - 8) : int(Qt::Key_unknown);
}

}  // namespace platform
