// What a user gets on a real display server: starts its own Xvfb, runs the programs and their
// anchors (bench/anchor.cpp) as whole processes in a clean environment, alternating, with the
// frame hook preloaded (bench/framehook.cpp), and acts on them with real X input (XTest).
// CPU is the process's own count of all its threads (ended ones too), which the hook reads on a
// signal; going idle is watched in /proc/PID/task/*/schedstat; memory is read from
// /proc/PID/status, untrimmed. Start-up is measured to the first frame and on to idle (no CPU
// for 30 ms), without a session bus (the programs and the anchors alike then skip launching
// one) and with one (a private dbus-daemon that both sides connect to, as on a desktop), at
// 1920 x 1080 and 3840 x 2160. Instruction counts (of the start-ups and of the scene's showings)
// come from callgrind, which noise does not move; it counts a `rep movsb` byte by byte, which
// inflates large copies (a full-screen background's rows at 4K) far beyond their time.
// Prints each figure with its anchor and target; it is not a test and fails nothing. Targets
// are met by the median of pair ratios, each pair run back to back.
//
// Environment: BENCH_STARTS (start-up pairs, 15), BENCH_CLICK_BLOCKS (pairs of click blocks,
// 8), BENCH_CLICKS (votes for the memory figure, 250000, at least 110000: past vote's undo cap
// of 100000), BENCH_SHOWINGS (showings for the memory figure, 1000), BENCH_SCENE_RUNS (program
// and anchor runs of the scene, 5), BENCH_ONLY (start, instructions, click, scene or memory: run
// only that part), BENCH_VOTE and BENCH_MOODSCREEN (other builds of the programs, to compare
// them), VOTETOOLS_QT_WORKAROUNDS_OFF (passed on to the programs, to compare a work-around's cost
// with it left out).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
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
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "framerecord.h"

namespace {

using namespace std::chrono_literals;

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::max(1, std::atoi(value)) : fallback;
}

std::string ProgramPath(const char* variable, const char* built) {
  const char* other = std::getenv(variable);
  return other && *other ? other : built;
}
const std::string& Vote() {
  static const std::string path = ProgramPath("BENCH_VOTE", BENCH_VOTE);
  return path;
}
const std::string& Moodscreen() {
  static const std::string path = ProgramPath("BENCH_MOODSCREEN", BENCH_MOODSCREEN);
  return path;
}

bool Runs(const char* part) {
  const char* only = std::getenv("BENCH_ONLY");
  return !only || !*only || std::strcmp(only, part) == 0;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e9 + t.tv_nsec;
}

std::string TempDir() {
  char path[] = "/tmp/bench-display-XXXXXX";
  return mkdtemp(path) ? path : "/tmp";
}
const std::string& Scratch() {
  static const std::string dir = TempDir();
  return dir;
}

// ---- the server ----

struct Server {
  pid_t pid = -1;
  int number = -1;
  Display* display = nullptr;
  int width = 0, height = 0;
};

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
    if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) continue;
    int named[2];
    if (pipe(named) != 0) break;
    const std::string name = ":" + std::to_string(n);
    server.pid = fork();
    if (server.pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      dup2(named[1], 3);
      execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", "3", "-screen", "0", screen.c_str(),
             "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(named[1]);
    char text[16] = {};
    const ssize_t got = read(named[0], text, sizeof text - 1);  // ends when the server does
    close(named[0]);
    if (got <= 0 || std::atoi(text) != n) {
      kill(server.pid, SIGTERM);
      waitpid(server.pid, nullptr, 0);
      continue;
    }
    server.number = n;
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
  if (server.display) XCloseDisplay(server.display);
  kill(server.pid, SIGTERM);
  waitpid(server.pid, nullptr, 0);
  server = {};
}

// ---- programs under measurement ----

struct Program {
  pid_t pid = -1;
  FrameRecord* record = nullptr;
  std::string recordPath;
};

struct LaunchOptions {
  bool exitAtFirstFrame = false;
  std::string bus;                  // the session bus's address, none when empty
  std::vector<std::string> prefix;  // a command the program runs under (a profiler)
};

Program Launch(const Server& server, const std::vector<std::string>& command,
               const LaunchOptions& options) {
  Program program;
  std::vector<std::string> args = options.prefix;
  args.insert(args.end(), command.begin(), command.end());
  static int serial = 0;
  program.recordPath = Scratch() + "/record" + std::to_string(++serial);
  const int fd = open(program.recordPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || ftruncate(fd, sizeof(FrameRecord)) != 0) std::exit(1);
  void* map = mmap(nullptr, sizeof(FrameRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  program.record = static_cast<FrameRecord*>(map);

  const std::string home = Scratch() + "/home";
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
  if (const char* off = std::getenv("VOTETOOLS_QT_WORKAROUNDS_OFF"))
    env.push_back(std::string("VOTETOOLS_QT_WORKAROUNDS_OFF=") + off);
  if (options.exitAtFirstFrame) env.push_back("BENCH_EXIT_AT_FIRST_FRAME=1");
  if (!options.bus.empty()) env.push_back("DBUS_SESSION_BUS_ADDRESS=" + options.bus);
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
    record->execNs = MonotonicNs();
    std::snprintf(stamp, sizeof stamp, "BENCH_EXEC_NS=%.0f", record->execNs);
    env.push_back(stamp);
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
  if (program.pid > 0) {
    kill(program.pid, SIGTERM);
    waitpid(program.pid, nullptr, 0);
  }
  if (program.record) munmap(program.record, sizeof(FrameRecord));
  unlink(program.recordPath.c_str());
  program = {};
}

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

bool WaitFrames(const Program& program, std::uint64_t atLeast, int seconds = 2) {
  for (int i = 0; i < seconds * 10000; ++i) {
    if (program.record->frames.load() >= atLeast) return true;
    std::this_thread::sleep_for(100us);
  }
  return false;
}

// Done when the process has used no CPU for `quietMs`. Returns when it last used some
// (CLOCK_MONOTONIC, ns), to within the millisecond it is looked at.
double WaitIdle(const Program& program, int quietMs = 10, int seconds = 5) {
  double last = CpuNs(program.pid), changed = MonotonicNs();
  for (int quiet = 0, i = 0; quiet < quietMs && i < seconds * 1000; ++i) {
    std::this_thread::sleep_for(1ms);
    const double now = CpuNs(program.pid);
    if (now != last) changed = MonotonicNs();
    quiet = now == last ? quiet + 1 : 0;
    last = now;
  }
  return changed;
}

struct Usage {
  double cpuNs = -1;
  long peakKiB = -1;
};

// The process's CPU time (every thread it ever had) and peak memory, as the hook reads them on
// the driver's signal.
Usage UsageOf(const Program& program) {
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
    if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
      found.push_back(children[i]);
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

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
  const std::uint64_t frames = program.record->frames.load();
  XRaiseWindow(server.display, window);
  XSync(server.display, False);
  WaitFrames(program, frames + 1);
  WaitIdle(program);
}

void MovePointer(const Server& server, int x, int y) {
  XTestFakeMotionEvent(server.display, -1, x, y, 0);
  XSync(server.display, False);
}

void Click(const Server& server, int x, int y) {
  XTestFakeMotionEvent(server.display, -1, x, y, 0);
  XTestFakeButtonEvent(server.display, 1, True, 0);
  XTestFakeButtonEvent(server.display, 1, False, 0);
  XSync(server.display, False);
}

void Key(const Server& server, KeySym symbol, KeySym modifier = 0) {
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
struct Latency {
  double wallMs = 0, cpuMs = 0;
};
Latency LatencyOf(const Program& program, const std::function<void()>& act, Window hidden = 0) {
  WaitIdle(program);
  const std::uint64_t frames = program.record->frames.load();
  const double cpu = UsageOf(program).cpuNs;
  const double start = MonotonicNs();
  act();
  WaitFrames(program, frames + 1);
  WaitIdle(program);
  const double spent = (UsageOf(program).cpuNs - cpu) / 1e6;
  double last = program.record->lastFrameNs.load();
  const std::uint64_t now = program.record->frames.load();
  if (hidden && now - frames <= 64) {
    last = start;
    for (std::uint64_t n = frames; n < now; ++n) {
      const FrameRecord::Frame& frame = program.record->recent[n % 64];
      if (frame.window.load() != hidden) last = std::max(last, frame.ns.load());
    }
  }
  return {(last - start) / 1e6, spent};
}

// ---- the session bus ----

struct Bus {
  pid_t pid = -1;
  std::string address;
};

// A session bus of the bench's own, its socket in the scratch folder; the services it starts on
// demand (the accessibility bus) see the bench's display.
Bus StartBus(const Server& server) {
  Bus bus;
  const std::string socket = Scratch() + "/bus" + std::to_string(server.number);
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
    const char* argv[] = {"dbus-daemon", "--session",    "--nofork",
                          "--nopidfile", listen.c_str(), nullptr};
    execve("/usr/bin/dbus-daemon", const_cast<char**>(argv), const_cast<char**>(envp));
    _exit(127);
  }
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

// Each row names the anchor it is measured against and why that anchor does the same job.
constexpr const char* kTextAnchor =
    "anchor text: a bare window at the tally's size drawing a Cyrillic line";
constexpr const char* kEntryAnchor =
    "anchor entry: the entry line over the entry JPEG, stretched by Qt's painter, bilinear";
constexpr const char* kRefillAnchor =
    "anchor refill: a full-screen window repainted per click, as a vote repaints";
constexpr const char* kSceneAnchor =
    "anchor scene: the scene's JPEG stretched ahead, 3 bars, as many pictures, one paint";
constexpr const char* kNoAnchor = "no anchor: a fixed bound";

void Row(const char* what, const std::string& program, const std::string& anchor,
         const std::string& figure, const char* target, bool met, const char* against) {
  std::printf("%-52s %-16s %-16s %-20s %-14s %-7s  %s\n", what, program.c_str(), anchor.c_str(),
              figure.c_str(), target, met ? "met" : "NOT met", against);
  std::fflush(stdout);
}

std::string Fixed(double value, const char* unit, int digits = 1) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f%s", digits, value, unit);
  return text;
}

void Header() {
  std::printf("%-52s %-16s %-16s %-20s %-14s %-7s  %s\n", "figure", "program", "anchor",
              "ratio (range)/value", "target", "", "anchor, and why it does the same job");
}

// ---- the parts ----

std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (b[i] > 0) ratios.push_back(a[i] / b[i]);
  return ratios;
}

// The median of pair ratios with their range: "1.05x (0.98-1.12)".
std::string RatioText(const std::vector<double>& ratios) {
  if (ratios.empty()) return "-";
  const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  char text[64];
  std::snprintf(text, sizeof text, "%.2fx (%.2f-%.2f)", Median(ratios), *low, *high);
  return text;
}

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

// One start-up: to the first frame (as the hook saw it) and on to idle.
struct StartFigures {
  std::vector<double> firstWall, firstCpu, firstPeak, idleWall, idleCpu, idlePeak;
};

// Each figure of a start-up as its row names it, with the targets the programs had (set at
// 1080p; 0 for none); a first frame's targets hold at 1080p only.
struct StartFigure {
  const char* name;
  std::vector<double> StartFigures::*values;
  const char* unit;
  double voteTarget, moodscreenTarget;
  bool at4K;
};
constexpr StartFigure kStartFigures[] = {
    {"start to first frame, wall", &StartFigures::firstWall, " ms", 1.10, 1.20, false},
    {"start to first frame, CPU", &StartFigures::firstCpu, " ms", 0, 1.30, false},
    {"peak RSS at first frame", &StartFigures::firstPeak, " MiB", 0, 1.25, false},
    {"start to idle, wall", &StartFigures::idleWall, " ms", 1.10, 0, true},
    {"start to idle, CPU", &StartFigures::idleCpu, " ms", 1.10, 1.25, true},
    {"peak RSS at idle", &StartFigures::idlePeak, " MiB", 0, 1.20, true},
};

bool StartOnce(const Server& server, const std::vector<std::string>& args, const std::string& bus,
               StartFigures* into) {
  LaunchOptions options;
  options.bus = bus;
  Program run = Launch(server, args, options);
  const bool framed = WaitFrames(run, 1, 20);
  if (framed) {
    const double idleAt = WaitIdle(run, 30, 20);
    const Usage usage = UsageOf(run);
    if (into) {
      into->firstWall.push_back(run.record->firstWallNs / 1e6);
      into->firstCpu.push_back(run.record->firstCpuNs / 1e6);
      into->firstPeak.push_back(run.record->firstPeakKiB / 1024.0);
      into->idleWall.push_back((idleAt - run.record->execNs) / 1e6);
      into->idleCpu.push_back(usage.cpuNs / 1e6);
      into->idlePeak.push_back(usage.peakKiB / 1024.0);
    }
  } else {
    std::fprintf(stderr, "%s showed no frame\n", args[0].c_str());
  }
  Stop(run);
  return framed;
}

// Pairs of start-ups, program and anchor back to back, which goes first alternating.
void Starts(const Server& server, const std::vector<std::string>& program,
            const std::vector<std::string>& anchor, const std::string& bus, int pairs,
            StartFigures& programFigures, StartFigures& anchorFigures) {
  for (int i = 0; i < 2; ++i) {  // warms the page cache, the font caches and the bus's services
    StartOnce(server, program, bus, nullptr);
    StartOnce(server, anchor, bus, nullptr);
  }
  for (int i = 0; i < pairs; ++i) {
    StartFigures p, a;
    bool ok = false;
    if (i % 2)
      ok = StartOnce(server, anchor, bus, &a) && StartOnce(server, program, bus, &p);
    else
      ok = StartOnce(server, program, bus, &p) && StartOnce(server, anchor, bus, &a);
    if (!ok) continue;  // a pair is kept whole, or not at all
    for (auto [from, to] : {std::pair{&p, &programFigures}, std::pair{&a, &anchorFigures}})
      for (const StartFigure& figure : kStartFigures)
        (to->*figure.values).push_back((from->*figure.values)[0]);
  }
}

void StartParts(int pairs) {
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    Server server = StartServer(width, height);
    const bool hd = width == 1920;
    for (const bool withBus : {false, true}) {
      if (withBus && access("/usr/bin/dbus-daemon", X_OK) != 0) {
        std::printf("start with a session bus left out: /usr/bin/dbus-daemon is not installed\n");
        continue;
      }
      Bus bus;
      if (withBus) bus = StartBus(server);
      const std::string how = std::string(hd ? "1080p" : "4K") + (withBus ? ", bus" : ", no bus");
      StartFigures vote, voteAnchor, mood, moodAnchor;
      Starts(server, {Vote()}, {BENCH_ANCHOR, "text", "Liberation Sans"}, bus.address, pairs, vote,
             voteAnchor);
      Starts(server, {Moodscreen()}, {BENCH_ANCHOR, "entry"}, bus.address, pairs, mood, moodAnchor);
      for (const auto& [name, figures, anchor, target, against] :
           {std::tuple{"vote", &vote, &voteAnchor, &StartFigure::voteTarget, kTextAnchor},
            std::tuple{"moodscreen", &mood, &moodAnchor, &StartFigure::moodscreenTarget,
                       kEntryAnchor}})
        for (const StartFigure& figure : kStartFigures)
          RatioRow(std::string(name) + " " + figure.name + ", " + how, figures->*figure.values,
                   anchor->*figure.values, figure.unit, hd || figure.at4K ? figure.*target : 0,
                   against);
      StopBus(bus);
    }
    StopServer(server);
  }
}

// ---- instructions (callgrind) ----

// The instruction count of a callgrind dump, which is then removed; -1 where there is none.
double DumpSummary(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return -1.0;
  char line[512];
  double count = -1;
  while (std::fgets(line, sizeof line, file))
    if (std::strncmp(line, "summary:", 8) == 0) count = std::atof(line + 8);
  std::fclose(file);
  unlink(path.c_str());
  return count;
}

// The instructions of one start-up, to the first frame and to idle, from callgrind's dumps: one
// cut at the first frame, one when the driver ends the idle program. -1 where it failed.
std::pair<double, double> Instructions(const Server& server, const std::vector<std::string>& args) {
  static int serial = 0;
  const std::string out = Scratch() + "/callgrind" + std::to_string(++serial);
  LaunchOptions options;
  options.prefix = {"/usr/bin/valgrind",
                    "--tool=callgrind",
                    "--callgrind-out-file=" + out,
                    "--dump-after=bench_first_frame",
                    "--dump-instr=no",
                    "--collect-jumps=no"};
  Program run = Launch(server, args, options);
  const bool framed = WaitFrames(run, 1, 120);
  // Idle under the profiler: 250 ms without CPU, which a text cursor's blinking every 500 ms
  // leaves room for.
  if (framed) WaitIdle(run, 250, 120);
  kill(run.pid, SIGRTMIN + 3);
  int status = 0;
  waitpid(run.pid, &status, 0);
  run.pid = -1;
  Stop(run);
  // The dump cut at the first frame is out.1; the one written at the end is out itself.
  // BENCH_KEEP_PROFILES=folder keeps both dumps there, for callgrind_annotate.
  if (const char* keep = std::getenv("BENCH_KEEP_PROFILES")) {
    const std::string name = std::string(keep) + "/" +
                             args.front().substr(args.front().rfind('/') + 1) + "-" +
                             std::to_string(server.width) + "-" + std::to_string(serial);
    const std::string copy =
        "cp " + out + ".1 " + name + ".first && cp " + out + " " + name + ".idle";
    if (std::system(copy.c_str()) != 0) std::fprintf(stderr, "could not keep %s\n", name.c_str());
  }
  const double first = DumpSummary(out + ".1");
  const double rest = DumpSummary(out);
  const double total = first >= 0 && rest >= 0 ? first + rest : -1;
  if (!framed) return {-1, -1};
  return {first, total};
}

void InstructionRow(const std::string& what, double program, double anchor, double target,
                    const char* against) {
  const bool known = program > 0 && anchor > 0;
  const double ratio = known ? program / anchor : 0;
  Row(what.c_str(), Fixed(program / 1e6, " M"), Fixed(anchor / 1e6, " M"),
      known ? Fixed(ratio, "x", 2) : "-", TargetText(target).c_str(),
      target <= 0 || (known && ratio <= target), against);
}

void InstructionParts() {
  if (access("/usr/bin/valgrind", X_OK) != 0) {
    std::printf("instructions left out: /usr/bin/valgrind is not installed\n");
    return;
  }
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    Server server = StartServer(width, height);
    const std::string how = width == 1920 ? "1080p" : "4K";
    const auto vote = Instructions(server, {Vote()});
    const auto voteAnchor = Instructions(server, {BENCH_ANCHOR, "text", "Liberation Sans"});
    const auto mood = Instructions(server, {Moodscreen()});
    const auto moodAnchor = Instructions(server, {BENCH_ANCHOR, "entry"});
    InstructionRow("vote instructions to first frame, " + how, vote.first, voteAnchor.first, 1.20,
                   kTextAnchor);
    InstructionRow("vote instructions to idle, " + how, vote.second, voteAnchor.second, 0,
                   kTextAnchor);
    InstructionRow("moodscreen instructions to first frame, " + how, mood.first, moodAnchor.first,
                   1.20, kEntryAnchor);
    InstructionRow("moodscreen instructions to idle, " + how, mood.second, moodAnchor.second, 1.20,
                   kEntryAnchor);
    StopServer(server);
  }
}

// Clicks alternate between two points 10 pixels apart, so that none counts as a double click.
struct Target {
  int x, y;
  int Left(int i) const { return x + (i % 2 ? 5 : -5); }
};

// Where the first answer button of the tally window lies when the window fills the screen.
Target AnswerButton(int width, int height) { return {width / 4, height - 53}; }

void ClickParts(int blocks) {
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    Server server = StartServer(width, height);
    Program vote = Launch(server, {Vote()}, false);
    const Window voteWindow = WaitWindow(server, vote);
    WaitFrames(vote, 1);
    {
      const std::uint64_t frames = vote.record->frames.load();
      XMoveResizeWindow(server.display, voteWindow, 0, 0, width, height);
      XSync(server.display, False);
      WaitFrames(vote, frames + 1);
      WaitIdle(vote);
    }
    Program anchor = Launch(server, {BENCH_ANCHOR, "refill"}, false);
    const Window anchorWindow = WaitWindow(server, anchor);
    WaitFrames(anchor, 1);
    WaitIdle(anchor);
    const Target button = AnswerButton(width, height);
    const Target anywhere{width / 2, height / 2};
    std::vector<double> voteBlocks, anchorBlocks;
    auto block = [&](Program& program, Window window, Target at, std::vector<double>& out) {
      Raise(server, program, window);
      MovePointer(server, at.x, at.y);
      WaitIdle(program);
      std::vector<double> cpu;
      for (int i = 0; i < 25; ++i) {
        const double ms = CpuOfFrame(program, [&] { Click(server, at.Left(i), at.y); });
        if (i >= 5) cpu.push_back(ms);
      }
      out.push_back(Median(cpu));
    };
    for (int b = 0; b < blocks; ++b) {
      if (b % 2) {
        block(anchor, anchorWindow, anywhere, anchorBlocks);
        block(vote, voteWindow, button, voteBlocks);
      } else {
        block(vote, voteWindow, button, voteBlocks);
        block(anchor, anchorWindow, anywhere, anchorBlocks);
      }
    }
    const std::string what =
        "vote click CPU at " + std::to_string(width) + "x" + std::to_string(height);
    const std::vector<double> ratios = Ratios(voteBlocks, anchorBlocks);
    const double worst = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    // At 1080p every block, not only the median, is to stay within the refill.
    const bool hd = width == 1920;
    Row(what.c_str(), Fixed(Median(voteBlocks), " ms", 2), Fixed(Median(anchorBlocks), " ms", 2),
        RatioText(ratios), hd ? "<= 1.00x, each" : "<= 1.00x",
        !ratios.empty() && (hd ? worst <= 1.0 : Median(ratios) <= 1.0), kRefillAnchor);
    Stop(anchor);
    Stop(vote);
    StopServer(server);
  }
}

// The entry screen's picture button and count boxes, placed as the entry screen arranges them.
Target PictureButton(int width) { return {width - 332 + 124, 288 + 36}; }
std::vector<Target> CountBoxes(int height) {
  const int t2 = height / 2 - 73 / 2;
  const int t1 = t2 / 2 - 73 / 2;
  const int t3 = (73 + t2) + (height - (73 + t2)) / 2 - 73 / 2;
  return {{120, t1 + 36}, {120, t2 + 36}, {120, t3 + 36}};
}

// Each count as its digits' keys into its box, the box clicked and its text selected first; the
// focus is left in the last box.
void TypeCounts(const Server& server, const std::vector<std::vector<KeySym>>& counts) {
  const std::vector<Target> boxes = CountBoxes(server.height);
  for (size_t i = 0; i < boxes.size(); ++i) {
    Click(server, boxes[i].x, boxes[i].y);
    Key(server, XK_a, XK_Control_L);
    for (const KeySym digit : counts[i]) Key(server, digit);
  }
}

struct Scene {
  Program program;
  Window entry = 0;
};

// The program with the counts typed into its boxes (each count as its digits' keys); the focus
// is left in the last box.
Scene StartScene(const Server& server, const std::vector<std::vector<KeySym>>& counts = {
                                           {XK_4, XK_0}, {XK_4, XK_0}, {XK_4, XK_0}}) {
  Scene scene;
  scene.program = Launch(server, {Moodscreen()}, false);
  scene.entry = WaitWindow(server, scene.program);
  WaitFrames(scene.program, 1);
  WaitIdle(scene.program);
  TypeCounts(server, counts);
  WaitIdle(scene.program);
  return scene;
}

// The scene anchor showing `pictures` small pictures and bars for the counts typed (each as its
// digits' keys).
std::vector<std::string> SceneAnchor(const std::vector<std::vector<KeySym>>& counts, int pictures) {
  std::vector<std::string> args = {BENCH_ANCHOR, "scene", std::to_string(pictures)};
  for (const std::vector<KeySym>& count : counts) {
    std::string digits;
    for (const KeySym key : count) digits += static_cast<char>('0' + (key - XK_0));
    args.push_back(digits);
  }
  return args;
}

// The scene's instructions (callgrind) for its first showing and for a later one (Esc, then
// Return), each counted from just before Return until the scene is drawn and idle: the program
// with `counts` typed, or the anchor showing `pictures` (> 0). -1 where it failed.
std::pair<double, double> SceneInstructions(const Server& server,
                                            const std::vector<std::vector<KeySym>>& counts,
                                            int pictures) {
  static int serial = 0;
  const std::string out = Scratch() + "/scenegrind" + std::to_string(++serial);
  LaunchOptions options;
  options.prefix = {"/usr/bin/valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                    "--dump-instr=no", "--collect-jumps=no"};
  const std::vector<std::string> args =
      pictures > 0 ? SceneAnchor(counts, pictures) : std::vector<std::string>{Moodscreen()};
  Program run = Launch(server, args, options);
  bool ok = WaitFrames(run, 1, 120);
  if (ok) WaitIdle(run, 250, 120);
  if (ok && pictures > 0) MovePointer(server, server.width / 2, server.height / 2);
  if (ok && pictures == 0) TypeCounts(server, counts);
  if (ok) WaitIdle(run, 250, 120);
  const std::string control = "/usr/bin/callgrind_control ", pid = std::to_string(run.pid);
  auto showing = [&](const char* name) {
    const std::uint64_t frames = run.record->frames.load();
    ok = ok && std::system((control + "-z " + pid + " >/dev/null 2>&1").c_str()) == 0;
    if (ok) Key(server, XK_Return);
    ok = ok && WaitFrames(run, frames + 1, 120);
    if (ok) WaitIdle(run, 250, 120);
    ok = ok && std::system((control + "-d " + name + " " + pid + " >/dev/null 2>&1").c_str()) == 0;
  };
  showing("first");
  if (ok) Key(server, XK_Escape);
  if (ok) WaitIdle(run, 250, 120);
  showing("later");
  kill(run.pid, SIGRTMIN + 3);
  int status = 0;
  waitpid(run.pid, &status, 0);
  run.pid = -1;
  Stop(run);
  // BENCH_KEEP_PROFILES=folder keeps the showings' dumps there too, for callgrind_annotate.
  if (const char* keep = std::getenv("BENCH_KEEP_PROFILES")) {
    const std::string name = std::string(keep) + "/scene-" +
                             args.front().substr(args.front().rfind('/') + 1) + "-" +
                             std::to_string(server.width) + "-" + std::to_string(serial);
    const std::string copy =
        "cp " + out + ".1 " + name + ".first && cp " + out + ".2 " + name + ".later";
    if (std::system(copy.c_str()) != 0) std::fprintf(stderr, "could not keep %s\n", name.c_str());
  }
  const double first = DumpSummary(out + ".1"), later = DumpSummary(out + ".2");
  DumpSummary(out);
  if (!ok) return {-1, -1};
  return {first, later};
}

// The scenes measured: the counts typed into the entry screen's boxes, and as many pictures for
// the anchor to show.
struct SceneCase {
  const char* name;
  std::vector<std::vector<KeySym>> counts;
  int pictures;
};
const SceneCase kSceneCases[] = {
    {"40/40/40", {{XK_4, XK_0}, {XK_4, XK_0}, {XK_4, XK_0}}, 120},
    {"5/0/0", {{XK_5}, {XK_0}, {XK_0}}, 5},
};

void SceneInstructionParts() {
  if (access("/usr/bin/valgrind", X_OK) != 0) return;  // said by InstructionParts
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    Server server = StartServer(width, height);
    const std::string how = width == 1920 ? "1080p" : "4K";
    for (const SceneCase& c : kSceneCases) {
      const auto program = SceneInstructions(server, c.counts, 0);
      const auto anchor = SceneInstructions(server, c.counts, c.pictures);
      const std::string what = std::string("scene ") + c.name + " instructions, ";
      InstructionRow(what + "first showing, " + how, program.first, anchor.first, 0, kSceneAnchor);
      InstructionRow(what + "later showing, " + how, program.second, anchor.second, 0,
                     kSceneAnchor);
    }
    StopServer(server);
  }
}

struct SceneLatencies {
  std::vector<double> firstWall, firstCpu, laterWall, laterCpu;  // per run, later ones' medians
};

// One run of showings by the keyboard, Return on the entry screen and Esc on the scene, as a
// user does: the first, then `later` more. The program runs with `counts` typed, the anchor
// (when `pictures` > 0) shows that many pictures.
void SceneLatencyRun(const Server& server, const std::vector<std::vector<KeySym>>& counts,
                     int pictures, int later, SceneLatencies& into) {
  Program program;
  Window entry = 0;
  if (pictures > 0) {
    program = Launch(server, SceneAnchor(counts, pictures), false);
    entry = WaitWindow(server, program);
    WaitFrames(program, 1);
    MovePointer(server, server.width / 2, server.height / 2);
    WaitIdle(program);
  } else {
    Scene scene = StartScene(server, counts);
    program = scene.program;
    entry = scene.entry;
  }
  // The time to the scene's frame: the entry screen below it may repaint (a box losing the
  // focus) after the scene is on the screen, unseen.
  const Latency first = LatencyOf(
      program, [&] { Key(server, XK_Return); }, entry);
  into.firstWall.push_back(first.wallMs);
  into.firstCpu.push_back(first.cpuMs);
  std::vector<double> wall, cpu;
  for (int i = 0; i < later; ++i) {
    Key(server, XK_Escape);
    WaitIdle(program, 30);
    const Latency next = LatencyOf(
        program, [&] { Key(server, XK_Return); }, entry);
    wall.push_back(next.wallMs);
    cpu.push_back(next.cpuMs);
  }
  into.laterWall.push_back(Median(wall));
  into.laterCpu.push_back(Median(cpu));
  Stop(program);
}

void SceneLatencyParts(const Server& server, int runs) {
  const std::string size = server.width == 1920 ? "1080p" : "4K";
  for (const SceneCase& c : kSceneCases) {
    SceneLatencies program, anchor;
    for (int run = 0; run < runs; ++run) {
      if (run % 2) {
        SceneLatencyRun(server, c.counts, c.pictures, 8, anchor);
        SceneLatencyRun(server, c.counts, 0, 8, program);
      } else {
        SceneLatencyRun(server, c.counts, 0, 8, program);
        SceneLatencyRun(server, c.counts, c.pictures, 8, anchor);
      }
    }
    const std::string what = std::string("scene ") + c.name + ", Return to frame, ";
    RatioRow(what + "first, wall, " + size, program.firstWall, anchor.firstWall, " ms", 0,
             kSceneAnchor);
    RatioRow(what + "first, CPU, " + size, program.firstCpu, anchor.firstCpu, " ms", 0,
             kSceneAnchor);
    RatioRow(what + "later, wall, " + size, program.laterWall, anchor.laterWall, " ms", 1.10,
             kSceneAnchor);
    RatioRow(what + "later, CPU, " + size, program.laterCpu, anchor.laterCpu, " ms", 0,
             kSceneAnchor);
  }
}

// One showing of the scene from the entry screen's button; the entry screen comes to the front
// first when the scene already covers it.
double ShowScene(const Server& server, Scene& scene, bool raiseEntry, int i) {
  if (raiseEntry) Raise(server, scene.program, scene.entry);
  const Target button = PictureButton(server.width);
  return CpuOfFrame(scene.program, [&] { Click(server, button.Left(i), button.y); });
}

void SceneParts(int runs) {
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    Server server = StartServer(width, height);
    SceneLatencyParts(server, runs);
    std::vector<double> first, later, queries, rearranged, rearrangedQueries;
    for (int run = 0; run < 5; ++run) {
      Scene scene = StartScene(server);
      std::uint64_t before = scene.program.record->pointerQueries.load();
      first.push_back(ShowScene(server, scene, false, 0));
      queries.push_back(scene.program.record->pointerQueries.load() - before);
      for (int i = 1; i <= 10; ++i) {
        before = scene.program.record->pointerQueries.load();
        later.push_back(ShowScene(server, scene, true, i));
        queries.push_back(scene.program.record->pointerQueries.load() - before);
      }
      // The window system resizes the shown scene (as a window manager does after mapping it)
      // with the pointer resting on it: the scene arranges itself again.
      const Window shown = WindowsOf(server, scene.program.pid).back();
      MovePointer(server, width / 2, height / 2);
      MovePointer(server, width / 2 + 3, height / 2 + 3);
      WaitIdle(scene.program);
      for (int i = 0; i < 4; ++i) {
        before = scene.program.record->pointerQueries.load();
        rearranged.push_back(CpuOfFrame(scene.program, [&] {
          XMoveResizeWindow(server.display, shown, 0, 0, width - (i % 2 ? 0 : 16), height);
          XSync(server.display, False);
        }));
        rearrangedQueries.push_back(scene.program.record->pointerQueries.load() - before);
      }
      Stop(scene.program);
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const double firstTarget = width > 1920 ? 25 : 10;
    char targetText[32];
    std::snprintf(targetText, sizeof targetText, "<= %.0f ms", firstTarget);
    Row(("scene 40/40/40 first showing CPU, " + size).c_str(), Fixed(Median(first), " ms"), "", "",
        targetText, Median(first) <= firstTarget, kNoAnchor);
    const bool laterHasTarget = width == 1920;
    Row(("scene 40/40/40 later showing CPU, " + size).c_str(), Fixed(Median(later), " ms"), "", "",
        laterHasTarget ? "<= 5 ms" : "(none)", !laterHasTarget || Median(later) <= 5, kNoAnchor);
    const double worst = *std::max_element(queries.begin(), queries.end());
    Row(("scene showing, pointer round trips, " + size).c_str(), Fixed(worst, " (most)", 0), "", "",
        "< 120 (markers)", worst < 120, kNoAnchor);
    const double worstRearranged =
        *std::max_element(rearrangedQueries.begin(), rearrangedQueries.end());
    Row(("scene resized when shown, CPU, " + size).c_str(), Fixed(Median(rearranged), " ms"), "",
        "", "(none)", true, kNoAnchor);
    Row(("scene resized when shown, round trips, " + size).c_str(),
        Fixed(worstRearranged, " (most)", 0), "", "", "< 120 (markers)", worstRearranged < 120,
        kNoAnchor);
    StopServer(server);
  }
}

void MemoryParts(int clicks, int showings) {
  Server server = StartServer(1920, 1080);
  {
    Program vote = Launch(server, {Vote()}, false);
    WaitWindow(server, vote);
    WaitFrames(vote, 1);
    WaitIdle(vote);
    // At the design size, the window's first answer button.
    const Target button{188 + 688 / 4, 116 + 453 - 53 + 22};
    auto burst = [&](int count, int from) {
      for (int i = 0; i < count; ++i) {
        XTestFakeMotionEvent(server.display, -1, button.Left(from + i), button.y, 0);
        XTestFakeButtonEvent(server.display, 1, True, 0);
        XTestFakeButtonEvent(server.display, 1, False, 0);
      }
      XSync(server.display, False);
      WaitIdle(vote);
    };
    // Votes are kept for taking back up to vote's cap (kMaxVotesToTakeBack): its memory grows
    // with each vote up to the cap (about 9 bytes a vote), and after it is to stay flat: under a
    // byte a vote, as RSS is read in pages and untrimmed.
    constexpr int kCap = 100'000;
    const int votes = std::max(clicks, kCap + 10'000);
    auto burstsTo = [&](int from, int to) {
      for (int i = from; i < to; i += 20) burst(std::min(20, to - i), i);
    };
    burst(1, 0);
    const long first = StatusKiB(vote.pid, "VmRSS:");
    burstsTo(1, kCap);
    const long atCap = StatusKiB(vote.pid, "VmRSS:");
    burstsTo(kCap, votes);
    const long after = StatusKiB(vote.pid, "VmRSS:");
    const double upToCap = (atCap - first) * 1024.0 / (kCap - 1);
    const double pastCap = (after - atCap) * 1024.0 / (votes - kCap);
    Row(("vote RSS growth from the first click, " + std::to_string(votes - 1) + " more").c_str(),
        Fixed((after - first) / 1024.0, " MiB", 2), "", Fixed(after / 1024.0, " MiB total"),
        "<= 1 MiB", after - first <= 1024, kNoAnchor);
    Row("vote RSS per vote up to the undo cap, 100000 votes", Fixed(upToCap, " B/vote", 2), "",
        Fixed(atCap / 1024.0, " MiB total"), "(none)", true, kNoAnchor);
    Row(("vote RSS per vote after the undo cap, " + std::to_string(votes - kCap) + " more").c_str(),
        Fixed(pastCap, " B/vote", 2), "", Fixed(after / 1024.0, " MiB total"), "<= 1 B/vote",
        pastCap <= 1, kNoAnchor);
    Stop(vote);
  }
  {
    Scene scene = StartScene(server);
    ShowScene(server, scene, false, 0);
    const long first = StatusKiB(scene.program.pid, "VmRSS:");
    for (int i = 1; i <= 20; ++i) ShowScene(server, scene, true, i);
    const long before = StatusKiB(scene.program.pid, "VmRSS:");
    for (int i = 1; i <= showings; ++i) ShowScene(server, scene, true, i);
    const long after = StatusKiB(scene.program.pid, "VmRSS:");
    Row(("moodscreen RSS growth from the first showing, " + std::to_string(showings + 20) + " more")
            .c_str(),
        Fixed((after - first) / 1024.0, " MiB", 2), "", Fixed(after / 1024.0, " MiB total"),
        "<= 1 MiB", after - first <= 1024, kNoAnchor);
    Row(("moodscreen RSS growth over " + std::to_string(showings) + " showings after 20").c_str(),
        Fixed((after - before) / 1024.0, " MiB", 2), "", Fixed(after / 1024.0, " MiB total"),
        "<= 1 MiB", after - before <= 1024, kNoAnchor);
    Stop(scene.program);
  }
  StopServer(server);
}

}  // namespace

int main() {
  signal(SIGPIPE, SIG_IGN);
  Header();
  if (Runs("start")) StartParts(EnvInt("BENCH_STARTS", 15));
  if (Runs("instructions")) InstructionParts();
  if (Runs("instructions")) SceneInstructionParts();
  if (Runs("click")) ClickParts(EnvInt("BENCH_CLICK_BLOCKS", 8));
  if (Runs("scene")) SceneParts(EnvInt("BENCH_SCENE_RUNS", 5));
  if (Runs("memory")) MemoryParts(EnvInt("BENCH_CLICKS", 250000), EnvInt("BENCH_SHOWINGS", 1000));
  rmdir((Scratch() + "/home").c_str());
  rmdir(Scratch().c_str());
  return 0;
}
