#pragma once
// Keeps top-level windows inside their screen as they are shown.
#include <QWidget>

// Keeps a top-level window (a form, one of Qt's dialogs) inside its screen's available area
// whenever it is shown: fitted before it is mapped, with the frame the window manager gave it
// before or a usual one, then once more when its real frame is known, should that one not fit.
// Windows shown full screen or maximised are left alone. Idempotent.
void KeepInsideScreen(QWidget* window);
