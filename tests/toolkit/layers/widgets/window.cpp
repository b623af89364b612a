// A window that reaches past the seam into the platform's own helpers.
#include "x11/x11.h"
