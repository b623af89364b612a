#pragma once
// The platform's own helpers for X11.
#include <xcb/xcb.h>
