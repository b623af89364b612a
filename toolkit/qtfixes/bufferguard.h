#pragma once
// Keeps every window of the program at a size whose back buffer there is memory for.
#include <QSize>

class QWidget;

// Whether a window of `size` can have its back buffer (4 bytes a pixel, whether shared with the
// X server or Qt's own image) with some memory to spare for painting.
bool BufferFits(QSize size);

// A window system may impose any size on a window, including one for which there is no memory
// (a resize request to 8192 x 8192 under an address-space limit). Qt draws into a missing buffer
// with painters that are not active, which some of its controls do not survive (a line edit's
// cursor). Once this is called, every window of the program, Qt's own dialogs included, keeps
// the size it had instead: the resize is seen before the window's layout or arrangement runs, and
// is undone. Needs the application object; idempotent.
void GuardWindowBuffers();

// Whether `window` may be shown at its size now: its back buffer fits. Where it does not, the
// window is not to be shown, and the one line that says so goes to standard error: a window
// shown without its buffer is painted with painters that are not active, which Qt's controls do
// not all survive (a group box, a line edit's cursor), and the program, its counts with it,
// would be lost.
bool ShowingFits(const QWidget* window);
