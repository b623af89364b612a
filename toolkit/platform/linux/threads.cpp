// Threads: whether more can start (the kernel's count), their stacks, glibc's arenas.
#include <malloc.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform.h"

namespace platform {

namespace {
// Threads that wait at a gate until it opens.
struct Gate {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t opened = PTHREAD_COND_INITIALIZER;
  bool open = false;
};

// The process's threads, as the kernel counts them.
int ThreadCount() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[128];
  int threads = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "Threads: %d", &threads) == 1) break;
  std::fclose(status);
  return threads;
}

void* WaitAtGate(void* argument) {
  auto* gate = static_cast<Gate*>(argument);
  pthread_mutex_lock(&gate->mutex);
  while (!gate->open) pthread_cond_wait(&gate->opened, &gate->mutex);
  pthread_mutex_unlock(&gate->mutex);
  return nullptr;
}
}  // namespace

bool ThreadsCanStart(int count, qint64 stackBytes) {
  const int before = ThreadCount();
  std::vector<int> descriptors;
  bool enough = true;
  for (int i = 0; i < 2 * count + 2 && enough; ++i) {
    const int fd = eventfd(0, EFD_CLOEXEC);
    enough = fd >= 0;
    if (enough) descriptors.push_back(fd);
  }
  for (const int fd : descriptors) close(fd);
  if (!enough) return false;
  Gate gate;
  std::vector<pthread_t> threads;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, size_t(stackBytes));
  for (int i = 0; i < count && enough; ++i) {
    pthread_t thread;
    enough = pthread_create(&thread, &attributes, WaitAtGate, &gate) == 0;
    if (enough) threads.push_back(thread);
  }
  pthread_attr_destroy(&attributes);
  pthread_mutex_lock(&gate.mutex);
  gate.open = true;
  pthread_cond_broadcast(&gate.opened);
  pthread_mutex_unlock(&gate.mutex);
  for (const pthread_t thread : threads) pthread_join(thread, nullptr);
  // A joined thread still counts against a limit on processes until the kernel has released it,
  // a moment later: a thread started at once could then fail where the probe said it would not.
  for (int wait = 0; wait < 2000 && ThreadCount() > before; ++wait) usleep(50);
  return enough;
}

// Nothing installs the programs while they run on Linux but the package manager, which replaces

void GiveThreadsRoom() {
  // Text shaping and fontconfig's parser need more stack than a small limit (ulimit -s 88)
  // leaves: the main thread's limit is raised as far as the hard limit lets it, and a thread
  // without a stack size of its own, which takes the limit at start-up as its stack, gets the
  // program's own size instead.
  rlimit stack{};
  const rlim_t wanted = rlim_t(kThreadStack) * 4;
  if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY ||
      stack.rlim_cur >= wanted)
    return;
  stack.rlim_cur = stack.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, stack.rlim_max);
  setrlimit(RLIMIT_STACK, &stack);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, size_t(kThreadStack));
  pthread_setattr_default_np(&attributes);
  pthread_attr_destroy(&attributes);
}

void KeepThreadsSmall() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) mallopt(M_ARENA_MAX, 1);
}

}  // namespace platform
