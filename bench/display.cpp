// What a user gets on a real display server: starts its own Xvfb, runs the programs and their
// anchors (bench/anchor.cpp) as whole processes in a clean environment, alternating, with the
// frame hook preloaded (bench/framehook.cpp), and acts on them with real X input (XTest).
// CPU is read from /proc/PID/task/*/schedstat, memory from /proc/PID/status, untrimmed.
// Prints each figure with its anchor and target; it is not a test and fails nothing.
//
// Environment: BENCH_STARTS (start-up pairs, 15), BENCH_CLICK_BLOCKS (pairs of click blocks,
// 8), BENCH_CLICKS (clicks for the memory figure, 100000), BENCH_SHOWINGS (showings for the
// memory figure, 1000), BENCH_ONLY (start, click, scene or memory: run only that part),
// BENCH_VOTE and BENCH_MOODSCREEN (other builds of the programs, to compare them).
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

Server StartServer(int width, int height) {
  Server server;
  server.width = width;
  server.height = height;
  for (int n = 90; n < 140; ++n) {
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) continue;
    server.number = n;
    break;
  }
  const std::string name = ":" + std::to_string(server.number);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  server.pid = fork();
  if (server.pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 200 && !server.display; ++i) {
    std::this_thread::sleep_for(50ms);
    server.display = XOpenDisplay(name.c_str());
  }
  if (!server.display) {
    std::fprintf(stderr, "Xvfb %s did not start\n", name.c_str());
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

Program Launch(const Server& server, const std::vector<std::string>& args, bool exitAtFirstFrame) {
  Program program;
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
  if (exitAtFirstFrame) env.push_back("BENCH_EXIT_AT_FIRST_FRAME=1");
  program.pid = fork();
  if (program.pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv, envp;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "BENCH_EXEC_NS=%.0f", MonotonicNs());
    env.push_back(stamp);
    for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return program;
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

// Waits for a program that ends itself at its first frame; false if it did not get there.
bool WaitExit(Program& program) {
  for (int i = 0; i < 4000; ++i) {
    int status = 0;
    if (waitpid(program.pid, &status, WNOHANG) == program.pid) {
      program.pid = -1;
      return program.record->frames.load() > 0;
    }
    std::this_thread::sleep_for(5ms);
  }
  return false;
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

bool WaitFrames(const Program& program, std::uint64_t atLeast) {
  for (int i = 0; i < 20000; ++i) {
    if (program.record->frames.load() >= atLeast) return true;
    std::this_thread::sleep_for(100us);
  }
  return false;
}

// Done when the process has used no CPU for 10 ms.
void WaitIdle(const Program& program) {
  double last = CpuNs(program.pid);
  for (int quiet = 0, i = 0; quiet < 10 && i < 5000; ++i) {
    std::this_thread::sleep_for(1ms);
    const double now = CpuNs(program.pid);
    quiet = now == last ? quiet + 1 : 0;
    last = now;
  }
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
  const double before = CpuNs(program.pid);
  act();
  WaitFrames(program, frames + 1);
  WaitIdle(program);
  return (CpuNs(program.pid) - before) / 1e6;
}

// ---- output ----

void Row(const char* what, const std::string& program, const std::string& anchor,
         const std::string& figure, const char* target, bool met) {
  std::printf("%-44s %-16s %-16s %-12s %-14s %s\n", what, program.c_str(), anchor.c_str(),
              figure.c_str(), target, met ? "met" : "NOT met");
  std::fflush(stdout);
}

std::string Fixed(double value, const char* unit, int digits = 1) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f%s", digits, value, unit);
  return text;
}

void Header() {
  std::printf("%-44s %-16s %-16s %-12s %-14s %s\n", "figure", "program", "anchor", "ratio/value",
              "target", "");
}

// ---- the parts ----

struct StartFigures {
  std::vector<double> wall, cpu, peak, anchorWall, anchorCpu, anchorPeak;
};

StartFigures Starts(const Server& server, const std::vector<std::string>& program,
                    const std::vector<std::string>& anchor, int pairs) {
  StartFigures figures;
  auto once = [&](const std::vector<std::string>& args, std::vector<double>& wall,
                  std::vector<double>& cpu, std::vector<double>& peak) {
    Program run = Launch(server, args, true);
    if (WaitExit(run)) {
      wall.push_back(run.record->firstWallNs / 1e6);
      cpu.push_back(run.record->firstCpuNs / 1e6);
      peak.push_back(run.record->firstPeakKiB / 1024.0);
    } else {
      std::fprintf(stderr, "%s showed no frame\n", args[0].c_str());
    }
    Stop(run);
  };
  std::vector<double> ignored;
  for (int i = 0; i < 2; ++i) {  // warms the page cache and the font caches
    once(program, ignored, ignored, ignored);
    once(anchor, ignored, ignored, ignored);
  }
  for (int i = 0; i < pairs; ++i) {
    if (i % 2) {
      once(anchor, figures.anchorWall, figures.anchorCpu, figures.anchorPeak);
      once(program, figures.wall, figures.cpu, figures.peak);
    } else {
      once(program, figures.wall, figures.cpu, figures.peak);
      once(anchor, figures.anchorWall, figures.anchorCpu, figures.anchorPeak);
    }
  }
  return figures;
}

std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (b[i] > 0) ratios.push_back(a[i] / b[i]);
  return ratios;
}

void StartRow(const char* what, const std::vector<double>& program,
              const std::vector<double>& anchor, const char* unit, double target) {
  const double ratio = Median(Ratios(program, anchor));
  char targetText[32];
  if (target > 0)
    std::snprintf(targetText, sizeof targetText, "<= %.2fx", target);
  else
    std::snprintf(targetText, sizeof targetText, "(none)");
  Row(what, Fixed(Median(program), unit), Fixed(Median(anchor), unit), Fixed(ratio, "x", 2),
      targetText, target <= 0 || ratio <= target);
}

void StartParts(int pairs) {
  Server server = StartServer(1920, 1080);
  const StartFigures vote =
      Starts(server, {Vote()}, {BENCH_ANCHOR, "text", "Liberation Sans"}, pairs);
  StartRow("vote start, exec to first frame, wall", vote.wall, vote.anchorWall, " ms", 1.10);
  StartRow("vote start, CPU", vote.cpu, vote.anchorCpu, " ms", 0);
  StartRow("vote peak RSS at first frame", vote.peak, vote.anchorPeak, " MiB", 0);
  const StartFigures mood =
      Starts(server, {Moodscreen()}, {BENCH_ANCHOR, "screen", "Liberation Serif"}, pairs);
  StartRow("moodscreen start, exec to first frame, wall", mood.wall, mood.anchorWall, " ms", 1.20);
  StartRow("moodscreen start, CPU", mood.cpu, mood.anchorCpu, " ms", 1.30);
  StartRow("moodscreen peak RSS at first frame", mood.peak, mood.anchorPeak, " MiB", 1.25);
  StopServer(server);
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
    const double ratio = Median(Ratios(voteBlocks, anchorBlocks));
    Row(what.c_str(), Fixed(Median(voteBlocks), " ms", 2), Fixed(Median(anchorBlocks), " ms", 2),
        Fixed(ratio, "x", 2), "<= 1.00x", ratio <= 1.0);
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

struct Scene {
  Program program;
  Window entry = 0;
};

Scene StartScene(const Server& server) {
  Scene scene;
  scene.program = Launch(server, {Moodscreen()}, false);
  scene.entry = WaitWindow(server, scene.program);
  WaitFrames(scene.program, 1);
  WaitIdle(scene.program);
  for (const Target& box : CountBoxes(server.height)) {
    Click(server, box.x, box.y);
    Key(server, XK_a, XK_Control_L);
    Key(server, XK_4);
    Key(server, XK_0);
  }
  WaitIdle(scene.program);
  return scene;
}

// One showing of the scene from the entry screen's button; the entry screen comes to the front
// first when the scene already covers it.
double ShowScene(const Server& server, Scene& scene, bool raiseEntry, int i) {
  if (raiseEntry) Raise(server, scene.program, scene.entry);
  const Target button = PictureButton(server.width);
  return CpuOfFrame(scene.program, [&] { Click(server, button.Left(i), button.y); });
}

void SceneParts() {
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    Server server = StartServer(width, height);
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
        targetText, Median(first) <= firstTarget);
    const bool laterHasTarget = width == 1920;
    Row(("scene 40/40/40 later showing CPU, " + size).c_str(), Fixed(Median(later), " ms"), "", "",
        laterHasTarget ? "<= 5 ms" : "(none)", !laterHasTarget || Median(later) <= 5);
    const double worst = *std::max_element(queries.begin(), queries.end());
    Row(("scene showing, pointer round trips, " + size).c_str(), Fixed(worst, " (most)", 0), "", "",
        "< 120 (markers)", worst < 120);
    const double worstRearranged =
        *std::max_element(rearrangedQueries.begin(), rearrangedQueries.end());
    Row(("scene resized when shown, CPU, " + size).c_str(), Fixed(Median(rearranged), " ms"), "",
        "", "(none)", true);
    Row(("scene resized when shown, round trips, " + size).c_str(),
        Fixed(worstRearranged, " (most)", 0), "", "", "< 120 (markers)", worstRearranged < 120);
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
    for (int i = 0; i < 1000; i += 20) burst(20, i);
    const long before = StatusKiB(vote.pid, "VmRSS:");
    for (int i = 0; i < clicks; i += 20) burst(std::min(20, clicks - i), i);
    const long after = StatusKiB(vote.pid, "VmRSS:");
    Row(("vote RSS growth over " + std::to_string(clicks) + " clicks").c_str(),
        Fixed((after - before) / 1024.0, " MiB", 2), "", Fixed(after / 1024.0, " MiB total"),
        "<= 1 MiB", after - before <= 1024);
    Stop(vote);
  }
  {
    Scene scene = StartScene(server);
    ShowScene(server, scene, false, 0);
    for (int i = 1; i <= 20; ++i) ShowScene(server, scene, true, i);
    const long before = StatusKiB(scene.program.pid, "VmRSS:");
    for (int i = 1; i <= showings; ++i) ShowScene(server, scene, true, i);
    const long after = StatusKiB(scene.program.pid, "VmRSS:");
    Row(("moodscreen RSS growth over " + std::to_string(showings) + " showings").c_str(),
        Fixed((after - before) / 1024.0, " MiB", 2), "", Fixed(after / 1024.0, " MiB total"),
        "<= 1 MiB", after - before <= 1024);
    Stop(scene.program);
  }
  StopServer(server);
}

}  // namespace

int main() {
  signal(SIGPIPE, SIG_IGN);
  Header();
  if (Runs("start")) StartParts(EnvInt("BENCH_STARTS", 15));
  if (Runs("click")) ClickParts(EnvInt("BENCH_CLICK_BLOCKS", 8));
  if (Runs("scene")) SceneParts();
  if (Runs("memory")) MemoryParts(EnvInt("BENCH_CLICKS", 100000), EnvInt("BENCH_SHOWINGS", 1000));
  rmdir((Scratch() + "/home").c_str());
  rmdir(Scratch().c_str());
  return 0;
}
