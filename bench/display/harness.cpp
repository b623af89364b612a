// The harness the parts share: the bench's own X server and session bus, the programs under
// measurement with the frame hook, their usage and windows, real X input, and the rows.
#include "harness.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace display {

using namespace std::chrono_literals;

// An unset or empty variable gives the fallback unchanged. A set one is raised to at least 1, and
// since atoi reads text without a leading number as 0, "0", "-3" and "abc" all give 1.
int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::max(1, std::atoi(value)) : fallback;
}

namespace {
// An empty variable counts as unset. The callers keep the result in a static, so the environment
// is read at the first call and later changes to it have no effect.
std::string ProgramPath(const char* variable, const char* built) {
  const char* other = std::getenv(variable);
  return other && *other ? other : built;
}
}  // namespace
const std::string& Vote() {
  static const std::string path = ProgramPath("BENCH_VOTE", BENCH_VOTE);
  return path;
}
const std::string& Moodscreen() {
  static const std::string path = ProgramPath("BENCH_MOODSCREEN", BENCH_MOODSCREEN);
  return path;
}

// The whole name must match, so BENCH_ONLY picks a single part name and not a list or a prefix.
bool Runs(const char* part) {
  const char* only = std::getenv("BENCH_ONLY");
  return !only || !*only || std::strcmp(only, part) == 0;
}

// Takes a copy because it sorts. An even count averages the middle two: {8, 1, 4, 2} gives (2 + 4)
// / 2 = 3. No values give 0, which a caller cannot tell from a measured 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The clock is the same for all processes on the machine, so stamps taken in a child compare with
// the parent's. A double holds whole nanoseconds exactly up to 2^53, about 104 days of clock;
// beyond that they round to steps of 2 ns.
double MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e9 + t.tv_nsec;
}

namespace {
std::string TempDir() {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char path[] = "/tmp/bench-display-XXXXXX";
  return mkdtemp(path) ? path : "/tmp";
}
}  // namespace
const std::string& Scratch() {
  static const std::string dir = TempDir();
  return dir;
}

// ---- the server ----

// Other tests start servers at the same time: a display that looked free may be taken first, and
// that server then ends at once. The server names its display on a pipe once it accepts
// connections, so the bench never talks to a server of someone else's.
Server StartServer(int width, int height) {
  Server server;
  server.width = width;
  server.height = height;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  for (int n = 90; n < 140 && !server.display; ++n) {
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    // This only passes over numbers visibly in use; the answer on the pipe decides whether the
    // number is really ours.
    if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) continue;
    int named[2];
    if (pipe(named) != 0) break;
    const std::string name = ":" + std::to_string(n);
    server.pid = fork();
    if (server.pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      // Descriptor 3 is the one named to -displayfd below.
      dup2(named[1], 3);
      execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", "3", "-screen", "0", screen.c_str(),
             "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      // Reached only when the exec fails. _exit skips the exit handlers and buffered output copied
      // from the parent.
      _exit(127);
    }
    // The parent has to drop its own write end: while it is open, the read below would never see
    // the end of the pipe if the server died without answering.
    close(named[1]);
    char text[16] = {};
    const ssize_t got = read(named[0], text, sizeof text - 1);  // ends when the server does
    close(named[0]);
    // Nothing read means the server ended before it was ready. The buffer is zeroed and one byte
    // longer than the read, so atoi finds a terminated string.
    if (got <= 0 || std::atoi(text) != n) {
      kill(server.pid, SIGTERM);
      // Reaping matters even when the server has already ended: until then its pid stays reserved,
      // so the signal above cannot hit another process.
      waitpid(server.pid, nullptr, 0);
      continue;
    }
    server.number = n;
    // If this fails the display stays null, and the loop goes on to the next number.
    server.display = XOpenDisplay(name.c_str());
    if (!server.display) {
      kill(server.pid, SIGTERM);
      waitpid(server.pid, nullptr, 0);
    }
  }
  if (!server.display) {
    std::fprintf(stderr, "no Xvfb of the bench's own could be started on :90 to :139\n");
    std::exit(1);
  }
  return server;
}

void StopServer(Server& server) {
  // The connection is closed before the server is ended, since Xlib ends the whole process when it
  // finds its connection broken.
  if (server.display) XCloseDisplay(server.display);
  kill(server.pid, SIGTERM);
  waitpid(server.pid, nullptr, 0);
  server = {};
}

// ---- programs under measurement ----

Program Launch(const Server& server, const std::vector<std::string>& command,
               const LaunchOptions& options) {
  Program program;
  std::vector<std::string> args = options.prefix;
  args.insert(args.end(), command.begin(), command.end());
  static int serial = 0;
  program.recordPath = Scratch() + "/record" + std::to_string(++serial);
  const int fd = open(program.recordPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  // Growing the new file fills it with zeros, so the counters start at 0, and gives the mapping
  // something behind it; touching a page past the end of a file raises SIGBUS.
  if (fd < 0 || ftruncate(fd, sizeof(FrameRecord)) != 0) std::exit(1);
  void* map = mmap(nullptr, sizeof(FrameRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  // The mapping outlives the descriptor. The program under measurement is given the file by its
  // path instead.
  close(fd);
  program.record = static_cast<FrameRecord*>(map);

  const std::string home = Scratch() + "/home";
  // From the second launch on the folder already exists and this fails, which does no harm.
  mkdir(home.c_str(), 0700);
  std::vector<std::string> env = {
      "PATH=/usr/bin:/bin",
      "HOME=" + home,
      "XDG_RUNTIME_DIR=" + home,
      "LANG=C.UTF-8",
      "DISPLAY=:" + std::to_string(server.number),
      "QT_QPA_PLATFORM=xcb",
      "LD_PRELOAD=" BENCH_FRAME_HOOK,
      "BENCH_FRAME_RECORD=" + program.recordPath,
  };
  // The environment is built from nothing, so a variable of the bench's own reaches the program
  // only if it is passed on by hand, as here.
  if (const char* off = std::getenv("VOTETOOLS_QT_WORKAROUNDS_OFF"))
    env.push_back(std::string("VOTETOOLS_QT_WORKAROUNDS_OFF=") + off);
  if (options.exitAtFirstFrame) env.push_back("BENCH_EXIT_AT_FIRST_FRAME=1");
  if (!options.bus.empty()) env.push_back("DBUS_SESSION_BUS_ADDRESS=" + options.bus);
  // With a prefix the command becomes the prefix's arguments, and program.pid is the process that
  // the prefix was started as.
  if (!options.prefix.empty()) env.push_back("BENCH_EXIT_ON_SIGNAL=1");
  FrameRecord* record = program.record;
  program.pid = fork();
  if (program.pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv, envp;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    char stamp[64];
    // Stamped as late as possible, so that the fork and the setup above are not counted as the
    // program's start. The mapping is shared, so the parent sees this write too.
    record->execNs = MonotonicNs();
    std::snprintf(stamp, sizeof stamp, "BENCH_EXEC_NS=%.0f", record->execNs);
    env.push_back(stamp);
    // The pointers are taken only after the last push_back, because a growing vector moves its
    // strings and would leave earlier pointers dangling. execve does no PATH search, so argv[0]
    // must be a path.
    for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return program;
}

Program Launch(const Server& server, const std::vector<std::string>& args, bool exitAtFirstFrame) {
  LaunchOptions options;
  options.exitAtFirstFrame = exitAtFirstFrame;
  return Launch(server, args, options);
}

void Stop(Program& program) {
  // kill with a pid of -1 would signal every process the user may signal, so a program that was
  // never started is passed over. The reset at the end makes a second Stop harmless.
  if (program.pid > 0) {
    kill(program.pid, SIGTERM);
    waitpid(program.pid, nullptr, 0);
  }
  if (program.record) munmap(program.record, sizeof(FrameRecord));
  unlink(program.recordPath.c_str());
  program = {};
}

namespace {
// Adds up the first field of each live thread's schedstat, its time on a CPU in nanoseconds. A
// thread that ends takes its share away, so the sum can fall: it serves to notice activity, while
// UsageOf gives the totals. A process that is gone gives 0.
double CpuNs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  if (DIR* dir = opendir(tasks.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      const std::string path = tasks + "/" + entry->d_name + "/schedstat";
      if (FILE* file = std::fopen(path.c_str(), "r")) {
        double ns = 0;
        if (std::fscanf(file, "%lf", &ns) == 1) total += ns;
        std::fclose(file);
      }
    }
    closedir(dir);
  }
  return total;
}
}  // namespace

// The field is named without its colon, which the + 1 steps over: for "VmHWM", the line "VmHWM:
// 5120 kB" gives 5120, as atol skips the blanks and stops at the unit.
long StatusKiB(pid_t pid, const char* field) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, file))
    if (std::strncmp(line, field, std::strlen(field)) == 0)
      kib = std::atol(line + std::strlen(field) + 1);
  std::fclose(file);
  return kib;
}

// Looks every 100 microseconds, 10000 times per second allowed, so the default gives up after
// 20000 looks. Sleeps run over, so the real limit is somewhat longer than `seconds`. Callers read
// the count before they act and pass that count + 1; reading it afterwards could miss a quick
// frame.
bool WaitFrames(const Program& program, std::uint64_t atLeast, int seconds) {
  for (int i = 0; i < seconds * 10000; ++i) {
    if (program.record->frames.load() >= atLeast) return true;
    std::this_thread::sleep_for(100us);
  }
  return false;
}

// Done when the process has used no CPU for `quietMs`. Returns when it last used some
// (CLOCK_MONOTONIC, ns), to within the millisecond it is looked at.
double WaitIdle(const Program& program, int quietMs, int seconds) {
  // `changed` starts at the time of the call, so a program that is already idle returns about that
  // time and not when it really last ran.
  double last = CpuNs(program.pid), changed = MonotonicNs();
  for (int quiet = 0, i = 0; quiet < quietMs && i < seconds * 1000; ++i) {
    std::this_thread::sleep_for(1ms);
    const double now = CpuNs(program.pid);
    if (now != last) changed = MonotonicNs();
    // The quiet looks must be consecutive: any change starts the count again. The test is for a
    // difference and not a rise, since the sum drops when a thread ends.
    quiet = now == last ? quiet + 1 : 0;
    last = now;
  }
  return changed;
}

// The process's CPU time (every thread it ever had) and peak memory, as the hook reads them on
// the driver's signal.
Usage UsageOf(const Program& program) {
  // The serial is read before the signal is sent, so an answer that comes at once still shows as a
  // change. After 20000 looks of 50 microseconds, about a second, the caller gets the defaults of
  // -1.
  const std::uint64_t serial = program.record->usageSerial.load();
  kill(program.pid, SIGRTMIN + 4);
  for (int i = 0; i < 20000; ++i) {
    if (program.record->usageSerial.load() != serial)
      return {program.record->usageCpuNs, program.record->usagePeakKiB};
    std::this_thread::sleep_for(50us);
  }
  return {};
}

// The program's mapped top-level windows, topmost last.
std::vector<Window> WindowsOf(const Server& server, pid_t pid) {
  Display* display = server.display;
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> found;
  // The server lists children from bottom to top, which gives the result its order.
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable)
      continue;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Xlib hands over 32-bit property items as an array of longs, 8 bytes each on 64-bit Linux,
    // hence the cast through unsigned long. A window without the property yields no items and is
    // passed over.
    if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
      found.push_back(children[i]);
    // The buffer is ours whether or not the pid matched.
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

// Tries 2000 times, 5 ms apart, so about ten seconds pass before the bench is ended. A caller
// therefore never gets back a window of 0.
Window WaitWindow(const Server& server, const Program& program) {
  for (int i = 0; i < 2000; ++i) {
    const std::vector<Window> windows = WindowsOf(server, program.pid);
    if (!windows.empty()) return windows.back();
    std::this_thread::sleep_for(5ms);
  }
  std::fprintf(stderr, "no window of process %d\n", program.pid);
  std::exit(1);
}

// Brings a window to the front and waits until the program has drawn what that exposed.
void Raise(const Server& server, const Program& program, Window window) {
  // The count is taken before the raise so that the frame it causes is not missed. If the raise
  // exposes nothing and no frame follows, WaitFrames runs to its default limit of two seconds.
  const std::uint64_t frames = program.record->frames.load();
  XRaiseWindow(server.display, window);
  XSync(server.display, False);
  WaitFrames(program, frames + 1);
  WaitIdle(program);
}

void MovePointer(const Server& server, int x, int y) {
  // A screen of -1 means the one the pointer is on. XSync sends the request and returns once the
  // server has handled it.
  XTestFakeMotionEvent(server.display, -1, x, y, 0);
  XSync(server.display, False);
}

// Button events carry no position of their own and land where the pointer is, so the motion has to
// come first.
void Click(const Server& server, int x, int y) {
  XTestFakeMotionEvent(server.display, -1, x, y, 0);
  XTestFakeButtonEvent(server.display, 1, True, 0);
  XTestFakeButtonEvent(server.display, 1, False, 0);
  XSync(server.display, False);
}

// The modifier is pressed before the key and released after it, so XK_a with XK_Control_L arrives
// as Ctrl+A. Only the key's code is sent: a symbol that needs Shift must be given it as the
// modifier.
void Key(const Server& server, KeySym symbol, KeySym modifier) {
  Display* display = server.display;
  const KeyCode code = XKeysymToKeycode(display, symbol);
  const KeyCode mod = modifier ? XKeysymToKeycode(display, modifier) : 0;
  if (mod) XTestFakeKeyEvent(display, mod, True, 0);
  XTestFakeKeyEvent(display, code, True, 0);
  XTestFakeKeyEvent(display, code, False, 0);
  if (mod) XTestFakeKeyEvent(display, mod, False, 0);
  XSync(display, False);
}

// CPU (ms) the program spends on `act` until its next frame is on the server and it is idle.
double CpuOfFrame(const Program& program, const std::function<void()>& act) {
  // Work left from before is let finish first, or it would be charged to `act`. The usage is
  // cumulative, so the cost is the difference of two readings, and whatever the program does after
  // the frame until it is idle counts too.
  WaitIdle(program);
  const std::uint64_t frames = program.record->frames.load();
  const double before = UsageOf(program).cpuNs;
  act();
  WaitFrames(program, frames + 1);
  WaitIdle(program);
  return (UsageOf(program).cpuNs - before) / 1e6;
}

// What `act` costs until the program has drawn all it draws for it and gone idle: the wall time
// from `act` to its last frame on the server in a window other than `hidden` (which the act
// covers: what it repaints there nobody sees), and all the CPU spent.
Latency LatencyOf(const Program& program, const std::function<void()>& act, Window hidden) {
  WaitIdle(program);
  const std::uint64_t frames = program.record->frames.load();
  const double cpu = UsageOf(program).cpuNs;
  const double start = MonotonicNs();
  act();
  WaitFrames(program, frames + 1);
  WaitIdle(program);
  const double spent = (UsageOf(program).cpuNs - cpu) / 1e6;
  // Taken after the program has gone idle, so this is the last of all frames that `act` led to and
  // not just the first.
  double last = program.record->lastFrameNs.load();
  const std::uint64_t now = program.record->frames.load();
  // The record keeps the latest 64 frames, frame n in slot n % 64. From a count of 60 to one of 67
  // the new frames lie in slots 60 to 63 and 0 to 2. With more than 64 new ones the earliest are
  // overwritten, and the last frame in any window is used.
  if (hidden && now - frames <= 64) {
    // Starting from `start` gives a wall time of 0 when every new frame went to the hidden window.
    last = start;
    for (std::uint64_t n = frames; n < now; ++n) {
      const FrameRecord::Frame& frame = program.record->recent[n % 64];
      if (frame.window.load() != hidden) last = std::max(last, frame.ns.load());
    }
  }
  return {(last - start) / 1e6, spent};
}

// ---- the session bus ----

// A session bus of the bench's own, its socket in the scratch folder; the services it starts on
// demand (the accessibility bus) see the bench's display.
Bus StartBus(const Server& server) {
  Bus bus;
  const std::string socket = Scratch() + "/bus" + std::to_string(server.number);
  // Display numbers are used again, so a socket of an earlier bus may lie here. Left in place, it
  // would end the wait below before the new bus is up.
  unlink(socket.c_str());
  bus.address = "unix:path=" + socket;
  const std::string listen = "--address=" + bus.address;
  const std::string display = "DISPLAY=:" + std::to_string(server.number);
  const std::string home = "HOME=" + Scratch() + "/home";
  const std::string runtime = "XDG_RUNTIME_DIR=" + Scratch() + "/home";
  mkdir((Scratch() + "/home").c_str(), 0700);
  bus.pid = fork();
  if (bus.pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    const char* envp[] = {"PATH=/usr/bin:/bin", display.c_str(), home.c_str(), runtime.c_str(),
                          nullptr};
    // --nofork keeps the daemon in the forked process, so bus.pid is the one that StopBus has to
    // end.
    const char* argv[] = {"dbus-daemon", "--session",    "--nofork",
                          "--nopidfile", listen.c_str(), nullptr};
    execve("/usr/bin/dbus-daemon", const_cast<char**>(argv), const_cast<char**>(envp));
    _exit(127);
  }
  // The socket's appearance is the sign that the bus is up; 400 looks, 5 ms apart, allow it about
  // two seconds.
  for (int i = 0; i < 400 && access(socket.c_str(), F_OK) != 0; ++i)
    std::this_thread::sleep_for(5ms);
  if (access(socket.c_str(), F_OK) != 0) {
    std::fprintf(stderr, "dbus-daemon did not start\n");
    std::exit(1);
  }
  return bus;
}

void StopBus(Bus& bus) {
  if (bus.pid > 0) {
    kill(bus.pid, SIGTERM);
    waitpid(bus.pid, nullptr, 0);
  }
  // The services the bus started on demand end with it (they watch their bus).
  bus = {};
}

// ---- output ----

void Row(const char* what, const std::string& program, const std::string& anchor,
         const std::string& figure, const char* target, bool met, const char* against) {
  // The column widths are repeated in Header and must change together. They are minimum widths:
  // longer text is not cut but pushes the rest of its row to the right.
  std::printf("%-52s %-16s %-16s %-20s %-14s %-7s  %s\n", what, program.c_str(), anchor.c_str(),
              figure.c_str(), target, met ? "met" : "NOT met", against);
  // Output to a pipe or file is buffered in blocks; flushing shows each row as soon as it is
  // measured.
  std::fflush(stdout);
}

// The unit follows the digits directly, so the caller supplies any space: 12.345 with " ms" and 2
// digits gives "12.35 ms" or "12.34 ms", as the stored double rounds.
std::string Fixed(double value, const char* unit, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f%s", digits, value, unit);
  return text;
}

void Header() {
  std::printf("%-52s %-16s %-16s %-20s %-14s %-7s  %s\n", "figure", "program", "anchor",
              "ratio (range)/value", "target", "", "anchor, and why it does the same job");
}

// ---- ratios ----

std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
  // Pairs by index up to the shorter list and drops a pair whose divisor is not above 0: {2, 3, 9}
  // over {4, 0, 3} gives {0.5, 3}. The result can thus be shorter than both lists, and its indexes
  // need not be those of the blocks.
  std::vector<double> ratios;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (b[i] > 0) ratios.push_back(a[i] / b[i]);
  return ratios;
}

// The median of pair ratios with their range: "1.05x (0.98-1.12)".
std::string RatioText(const std::vector<double>& ratios) {
  // Without ratios there is no lowest or highest element to read.
  if (ratios.empty()) return "-";
  const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  char text[64];
  std::snprintf(text, sizeof text, "%.2fx (%.2f-%.2f)", Median(ratios), *low, *high);
  return text;
}

// A target of 0 or less stands for no bound, and RatioRow counts such a row as met.
std::string TargetText(double target) {
  char text[32];
  if (target > 0)
    std::snprintf(text, sizeof text, "<= %.2fx", target);
  else
    std::snprintf(text, sizeof text, "(none)");
  return text;
}

void RatioRow(const std::string& what, const std::vector<double>& program,
              const std::vector<double>& anchor, const char* unit, double target,
              const char* against) {
  const std::vector<double> ratios = Ratios(program, anchor);
  Row(what.c_str(), Fixed(Median(program), unit), Fixed(Median(anchor), unit), RatioText(ratios),
      TargetText(target).c_str(), target <= 0 || (!ratios.empty() && Median(ratios) <= target),
      against);
}

}  // namespace display
