// The title bar Qt draws itself on Wayland.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include "platform.h"

namespace platform {

bool ProgramDrawsTitleBars() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

int TitleBarWidth(const QString& title) {
  // On Wayland Qt draws the title bar: the title centred at 14 pixels in the program's face,
  // shown only between the window icon on the left and the three buttons on the right (77
  // pixels with their spacing, the wider side, so both sides keep that much), plus the frame's
  // 3-pixel edges.
  if (!ProgramDrawsTitleBars()) return 0;
  QFont font = QGuiApplication::font();
  font.setPixelSize(14);
  const int side = 77, edges = 6, slack = 8;
  return QFontMetrics(font).horizontalAdvance(title) + 2 * side - edges + slack;
}

}  // namespace platform
