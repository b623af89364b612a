// The style: Qt's Fusion draws the tooltips and the group boxes as designed.
#include "platform.h"

namespace platform {

void KeepDesignedParts() {}

}  // namespace platform
