#pragma once
// What the platform's X11 files share; nothing outside the platform includes it.
#include <xcb/xcb.h>

#include <QByteArray>
#include <cstdlib>
#include <memory>

namespace platform::x11 {

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// Qt's connection to the X server; none on another platform or before the application object.
xcb_connection_t* Connection();

// The atom named `name`, made where the server has none yet; none where it does not answer.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name);

// The colour depth of the X11 display DISPLAY names (its first screen's, where Qt's windows go),
// 0 where it does not open. A connection of its own, before the application object.
int Depth();

// Whether a window manager that frames windows runs on the display.
bool WindowManagerRuns(xcb_connection_t* connection);

// The launcher's startup id `id` put on the first top-level window shown, and the launcher's
// feedback ended, as Qt's connection does with an id it finds at its start.
void HandOnStartupId(xcb_connection_t* connection, QByteArray id);

// Suspends the X server's screen saver for this client, or ends the suspension; false where
// there is no X server or it has no screen-saver extension.
bool SuspendScreenSaver(bool suspend);

}  // namespace platform::x11
