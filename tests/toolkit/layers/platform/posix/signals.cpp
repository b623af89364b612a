// A POSIX file that reaches X11's interfaces, which only the X11 folder may.
#include <xcb/xcb.h>

#include "x11/x11.h"
