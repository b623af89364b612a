#pragma once
// What the windows' world calls its forms unit: a window (form.h), the application object
// (application.h), the alignment of controls (align.h) and keeping windows inside the screen
// (screenkeeper.h, fitarea.h), each in a file of its own.
#include "align.h"
#include "application.h"
#include "fitarea.h"
#include "form.h"
#include "screenkeeper.h"
