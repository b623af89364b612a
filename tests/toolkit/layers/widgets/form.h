#pragma once
// A window's header, which the pictures must not include.
#include <xcb/xcb.h>
