// The stack and the address space, as the process's limits leave them.
#include <sys/mman.h>
#include <sys/resource.h>

#include <string>

#include "platform.h"

namespace platform {

namespace {
// The main thread's stack that the first paint of both programs needs, with room to spare: they
// paint under a hard limit of 128 KB and crash under 88 KB (in FreeType, Qt 6.4.2).
constexpr rlim_t kMainStack = rlim_t(256) << 10;

// What the address space must still hold once the program runs main: Qt's platform plug-in and
// its libraries, the threads Qt starts, the fonts, every window's buffer at its design size.
// With 2 MB less vote had no room for its colour dialog (Qt 6.4.2, 6.8.2 too at 4 MB less);
// with less still both hung (92 to 106 MB in all, 79 MB of it in use at main in the Debug
// build), lost their X11 plug-in (84 to 92 MB) or crashed on a dialog's first showing (110 to
// 113 MB).
constexpr qint64 kStartRoom = qint64(48) << 20;
}  // namespace

std::string StackProblem(const char* program) {
  rlimit stack{};
  if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY ||
      stack.rlim_cur >= kMainStack)
    return {};
  return std::string(program) + ": стек ограничен " + std::to_string(stack.rlim_cur >> 10) +
         " КБ (ulimit -s), программе нужно не меньше " + std::to_string(kMainStack >> 10) + " КБ";
}

std::string MemoryProblem(const char* program) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      MemoryAvailable(kStartRoom))
    return {};
  return std::string(program) + ": недостаточно памяти: адресное пространство ограничено " +
         std::to_string(limit.rlim_cur >> 20) + " МБ (ulimit -v)";
}

bool AddressSpaceLimited() {
  rlimit limit{};
  return getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY;
}

bool MemoryAvailable(qint64 bytes) {
  if (bytes <= 0) return true;
  void* probe =
      mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return false;
  munmap(probe, size_t(bytes));
  return true;
}

}  // namespace platform
