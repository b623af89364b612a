#pragma once
// The program's window icon, kept in the resources as the window system takes it.
#include <QIcon>
#include <QString>

// The icon from an uncompressed resource of packed sizes: for each, its width and height, then
// width x height pixels as non-premultiplied ARGB, 32-bit words in the machine's order (the
// layout of X11's _NET_WM_ICON). Each size is wrapped where it lies, not decoded, so that the
// desktop gets every size from 16 to 256 px (no window manager or task bar scales one) for
// next to nothing at start. A blank icon where the resource is missing or compressed; a damaged
// entry ends the list.
QIcon ProgramIcon(const QString& resource);
