#pragma once
// A fake of the platform's limits (toolkit/platform/posix/limits.cpp), linked into a test in its
// place: the address space it reports is what the test sets, so that a memory probe can be made
// to fail without a real limit on the process.
#include <QtGlobal>

namespace fakeplatform {

// The address space left for a probe: MemoryAvailable(bytes) holds for bytes up to it. Negative:
// no limit at all, as at the start.
void SetAddressSpaceLeft(qint64 bytes);

}  // namespace fakeplatform
