#pragma once
// What the platform's Wayland files share; nothing outside the platform includes it.
#include <QByteArray>

namespace platform::wayland {

// The Wayland display as libwayland finds it: a socket path, or a name in the runtime folder.
QByteArray DisplayName();

// Whether that display's socket takes a connection.
bool DisplayOpens();

}  // namespace platform::wayland
