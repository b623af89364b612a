#pragma once
// Where a framed window stands so that it lies inside a screen's available area: plain geometry,
// with no window in it.
#include <QMargins>
#include <QRect>
#include <QSize>

// Where a window whose client area is `client`, framed by the window manager with `frame`, is
// shown on a screen whose available area is `area`: where it stands when its frame fits, else
// moved in (and, for a sizeable window, made smaller down to the client size `minimum`) so that
// as much as possible of the frame, its title bar first, lies inside. Returns the new client
// rectangle. Negative sizes and margins count as none.
QRect FitIntoArea(const QRect& client, const QMargins& frame, const QRect& area, bool sizeable,
                  const QSize& minimum);
