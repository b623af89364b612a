// Preloaded into a program under measurement on a real X server. On every upload of a frame to
// the server (Qt's backing-store flush, an image put into a window; one put into a pixmap is
// none) it makes one round trip, so that the server has the frame, then counts the frame in a
// shared record the driver reads. A flush sends one image
// request per rectangle of its region and then flushes the connection: the frame is counted at
// that flush, once, so that a frame of many rectangles costs no more round trips than a frame of
// one (a program without the hook makes none). At the first frame it also
// notes the wall time since the launcher's stamp, the process's CPU time and its peak memory.
// It counts pointer queries too: each is a synchronous round trip. With BENCH_EXIT_ON_SIGNAL set
// the process ends at once on SIGRTMIN + 3, so that a profiler running it writes its figures at
// a moment the driver picks (when the program has gone idle) without any shutdown code running;
// on SIGRTMIN + 4 it notes the process's CPU time and peak memory in the record.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "framerecord.h"

// Called once, when the first frame is on the server: a profiler can cut its count there
// (callgrind's --dump-after=bench_first_frame).
extern "C" __attribute__((noinline, visibility("default"))) void bench_first_frame() {
  asm volatile("" ::: "memory");
}

namespace {

FrameRecord* Record() {
  static FrameRecord* record = []() -> FrameRecord* {
    const char* path = std::getenv("BENCH_FRAME_RECORD");
    if (!path) return nullptr;
    const int fd = open(path, O_RDWR);
    if (fd < 0) return nullptr;
    void* map = mmap(nullptr, sizeof(FrameRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return map == MAP_FAILED ? nullptr : static_cast<FrameRecord*>(map);
  }();
  return record;
}

double NowNs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e9 + t.tv_nsec;
}

long PeakKiB() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atol(line + 6);
  std::fclose(status);
  return kib;
}

// An image request went out since the last flush of the connection, to this window.
std::atomic<bool> imagesSent{false};
std::atomic<std::uint32_t> imageWindow{0};

// The pixmaps the program has made and not yet freed. An image put into one is no frame: Qt
// 6.8.2's xcb platform uploads the pointer's cursor picture into a pixmap as a window is shown,
// before anything has been painted. Few live at once; where more than this do, the rest are
// taken for windows, which only counts a frame too many.
constexpr int kPixmaps = 256;
std::atomic<std::uint32_t> pixmaps[kPixmaps];

void NotePixmap(std::uint32_t id) {
  for (auto& slot : pixmaps) {
    std::uint32_t empty = 0;
    if (slot.compare_exchange_strong(empty, id)) return;
  }
}

void ForgetPixmap(std::uint32_t id) {
  for (auto& slot : pixmaps) {
    std::uint32_t known = id;
    if (slot.compare_exchange_strong(known, 0)) return;
  }
}

bool IsPixmap(std::uint32_t id) {
  for (const auto& slot : pixmaps)
    if (slot.load() == id) return true;
  return false;
}

void ImageSent(std::uint32_t drawable) {
  if (IsPixmap(drawable)) return;
  imageWindow = drawable;
  imagesSent = true;
}

void Framed(xcb_connection_t* connection) {
  FrameRecord* record = Record();
  if (!record) return;
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  const double now = NowNs(CLOCK_MONOTONIC);
  if (record->frames.load() == 0) {
    const char* stamp = std::getenv("BENCH_EXEC_NS");
    record->firstWallNs = stamp ? now - std::atof(stamp) : -1;
    record->firstCpuNs = NowNs(CLOCK_PROCESS_CPUTIME_ID);
    record->firstPeakKiB = PeakKiB();
  }
  record->lastFrameNs.store(now);
  FrameRecord::Frame& noted = record->recent[record->frames.load() % 64];
  noted.window.store(imageWindow.load());
  noted.ns.store(now);
  const bool first = record->frames.fetch_add(1) == 0;
  if (first) bench_first_frame();
  if (std::getenv("BENCH_EXIT_AT_FIRST_FRAME")) _exit(0);
}

void ExitNow(int) { _exit(0); }

// The process's CPU time, all its threads' including those that have ended, and its peak
// memory, into the record: the driver's reading at a moment it picks.
void NoteUsage(int) {
  FrameRecord* record = Record();
  if (!record) return;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  record->usageCpuNs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e9 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e3;
  record->usagePeakKiB = usage.ru_maxrss;
  record->usageSerial.fetch_add(1);
}

// Installed before main, both signals restarting what they interrupt.
__attribute__((constructor)) void InstallSignals() {
  if (!std::getenv("BENCH_FRAME_RECORD")) return;
  struct sigaction action {};
  action.sa_flags = SA_RESTART;
  action.sa_handler = NoteUsage;
  sigaction(SIGRTMIN + 4, &action, nullptr);
  if (!std::getenv("BENCH_EXIT_ON_SIGNAL")) return;
  action.sa_handler = ExitNow;
  sigaction(SIGRTMIN + 3, &action, nullptr);
}

// Qt loads the xcb libraries with its platform plugin, outside the global scope that RTLD_NEXT
// searches: look in the library itself, which is loaded by the time Qt calls into it.
template <class F>
F Next(const char* library, const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  if (!found)
    if (void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD)) found = dlsym(handle, name);
  if (!found) _exit(125);
  return reinterpret_cast<F>(found);
}

}  // namespace

extern "C" {

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t totalWidth, uint16_t totalHeight, uint16_t srcX,
                                    uint16_t srcY, uint16_t srcWidth, uint16_t srcHeight,
                                    int16_t dstX, int16_t dstY, uint8_t depth, uint8_t format,
                                    uint8_t sendEvent, uint32_t shmseg, uint32_t offset) {
  static auto next = Next<decltype(&xcb_shm_put_image)>("libxcb-shm.so.0", "xcb_shm_put_image");
  const xcb_void_cookie_t cookie =
      next(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX, dstY,
           depth, format, sendEvent, shmseg, offset);
  ImageSent(drawable);
  return cookie;
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable,
                                xcb_gcontext_t gc, uint16_t width, uint16_t height, int16_t dstX,
                                int16_t dstY, uint8_t leftPad, uint8_t depth, uint32_t length,
                                const uint8_t* data) {
  static auto next = Next<decltype(&xcb_put_image)>("libxcb.so.1", "xcb_put_image");
  const xcb_void_cookie_t cookie =
      next(c, format, drawable, gc, width, height, dstX, dstY, leftPad, depth, length, data);
  ImageSent(drawable);
  return cookie;
}

xcb_void_cookie_t xcb_create_pixmap(xcb_connection_t* c, uint8_t depth, xcb_pixmap_t pixmap,
                                    xcb_drawable_t drawable, uint16_t width, uint16_t height) {
  static auto next = Next<decltype(&xcb_create_pixmap)>("libxcb.so.1", "xcb_create_pixmap");
  NotePixmap(pixmap);
  return next(c, depth, pixmap, drawable, width, height);
}

xcb_void_cookie_t xcb_create_pixmap_checked(xcb_connection_t* c, uint8_t depth, xcb_pixmap_t pixmap,
                                            xcb_drawable_t drawable, uint16_t width,
                                            uint16_t height) {
  static auto next =
      Next<decltype(&xcb_create_pixmap_checked)>("libxcb.so.1", "xcb_create_pixmap_checked");
  NotePixmap(pixmap);
  return next(c, depth, pixmap, drawable, width, height);
}

xcb_void_cookie_t xcb_free_pixmap(xcb_connection_t* c, xcb_pixmap_t pixmap) {
  static auto next = Next<decltype(&xcb_free_pixmap)>("libxcb.so.1", "xcb_free_pixmap");
  ForgetPixmap(pixmap);
  return next(c, pixmap);
}

xcb_void_cookie_t xcb_free_pixmap_checked(xcb_connection_t* c, xcb_pixmap_t pixmap) {
  static auto next =
      Next<decltype(&xcb_free_pixmap_checked)>("libxcb.so.1", "xcb_free_pixmap_checked");
  ForgetPixmap(pixmap);
  return next(c, pixmap);
}

int xcb_flush(xcb_connection_t* c) {
  static auto next = Next<decltype(&xcb_flush)>("libxcb.so.1", "xcb_flush");
  const int result = next(c);
  if (imagesSent.exchange(false)) Framed(c);
  return result;
}

xcb_query_pointer_cookie_t xcb_query_pointer(xcb_connection_t* c, xcb_window_t window) {
  static auto next = Next<decltype(&xcb_query_pointer)>("libxcb.so.1", "xcb_query_pointer");
  if (FrameRecord* record = Record()) record->pointerQueries.fetch_add(1);
  return next(c, window);
}
}
