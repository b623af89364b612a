// The platform alone may reach the window system's interfaces.
#include <xcb/xcb.h>

#include "form.h"
