/*
 * Decides whether optional threads may start.
 */
#include "platform.h"
#include "workarounds.h"

// With the workaround off, the limit goes unread.
bool ThreadsAffordable() {
  return !WorkaroundOn(Workaround::ThreadsUnderLimit) || !platform::AddressSpaceLimited();
}
