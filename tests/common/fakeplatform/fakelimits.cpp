/*
 * Answers limit queries from one number that the test sets; the stack and memory checks return an
 * empty text.
 */
#include "fakelimits.h"

#include <string>

#include "platform.h"

namespace {
qint64 left = -1;
}  // namespace

void fakeplatform::SetAddressSpaceLeft(qint64 bytes) { left = bytes; }

namespace platform {

std::string StackProblem(const char*) { return {}; }

std::string MemoryProblem(const char*) { return {}; }

bool AddressSpaceLimited() { return left >= 0; }

// With 100 left, 100 bytes pass and 101 fail; requests of 0 or less pass.
bool MemoryAvailable(qint64 bytes) { return bytes <= 0 || left < 0 || bytes <= left; }

}  // namespace platform
