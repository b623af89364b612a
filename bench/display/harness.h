// The harness the parts of bench_display share (main.cpp says what it measures and how).
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framerecord.h"

namespace display {

// ---- the environment ----

int EnvInt(const char* name, int fallback);  // at least 1
const std::string& Vote();                   // BENCH_VOTE, else the built one
const std::string& Moodscreen();             // BENCH_MOODSCREEN, else the built one
bool Runs(const char* part);                 // BENCH_ONLY names it, or is unset
double Median(std::vector<double> values);
double MonotonicNs();
const std::string& Scratch();  // the bench's scratch folder, made at first need

// ---- the server ----

struct Server {
  pid_t pid = -1;
  int number = -1;
  Display* display = nullptr;
  int width = 0, height = 0;
};

Server StartServer(int width, int height);  // ends the bench when none can be started
void StopServer(Server& server);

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

// Runs the command in a clean environment on the server, with the frame hook preloaded.
Program Launch(const Server& server, const std::vector<std::string>& command,
               const LaunchOptions& options);
Program Launch(const Server& server, const std::vector<std::string>& args, bool exitAtFirstFrame);
void Stop(Program& program);

long StatusKiB(pid_t pid, const char* field);  // a field of /proc/PID/status; -1 when unread
bool WaitFrames(const Program& program, std::uint64_t atLeast, int seconds = 2);
// Done when the process has used no CPU for `quietMs`. Returns when it last used some
// (CLOCK_MONOTONIC, ns), to within the millisecond it is looked at.
double WaitIdle(const Program& program, int quietMs = 10, int seconds = 5);

struct Usage {
  double cpuNs = -1;
  long peakKiB = -1;
};
// The process's CPU time (every thread it ever had) and peak memory, as the hook reads them on
// the driver's signal.
Usage UsageOf(const Program& program);

// The program's mapped top-level windows, topmost last.
std::vector<Window> WindowsOf(const Server& server, pid_t pid);
Window WaitWindow(const Server& server, const Program& program);  // its topmost, once mapped
// Brings a window to the front and waits until the program has drawn what that exposed.
void Raise(const Server& server, const Program& program, Window window);

void MovePointer(const Server& server, int x, int y);
void Click(const Server& server, int x, int y);
void Key(const Server& server, KeySym symbol, KeySym modifier = 0);

// Clicks alternate between two points 10 pixels apart, so that none counts as a double click.
struct Target {
  int x, y;
  int Left(int i) const { return x + (i % 2 ? 5 : -5); }
};

// CPU (ms) the program spends on `act` until its next frame is on the server and it is idle.
double CpuOfFrame(const Program& program, const std::function<void()>& act);

// What `act` costs until the program has drawn all it draws for it and gone idle: the wall time
// from `act` to its last frame on the server in a window other than `hidden` (which the act
// covers: what it repaints there nobody sees), and all the CPU spent.
struct Latency {
  double wallMs = 0, cpuMs = 0;
};
Latency LatencyOf(const Program& program, const std::function<void()>& act, Window hidden = 0);

// ---- the session bus ----

struct Bus {
  pid_t pid = -1;
  std::string address;
};

// A session bus of the bench's own, its socket in the scratch folder; the services it starts on
// demand (the accessibility bus) see the bench's display.
Bus StartBus(const Server& server);
void StopBus(Bus& bus);

// ---- output ----

// Each row names the anchor it is measured against and why that anchor does the same job.
inline constexpr const char* kTextAnchor =
    "anchor text: a bare window at the tally's size drawing a Cyrillic line";
inline constexpr const char* kEntryAnchor =
    "anchor entry: the entry line over the entry JPEG, stretched by Qt's painter, bilinear";
inline constexpr const char* kRefillAnchor =
    "anchor refill: a full-screen window repainted per click, as a vote repaints";
inline constexpr const char* kSceneAnchor =
    "anchor scene: the scene's JPEG stretched ahead, 3 bars, as many pictures, one paint";
inline constexpr const char* kNoAnchor = "no anchor: a fixed bound";

void Row(const char* what, const std::string& program, const std::string& anchor,
         const std::string& figure, const char* target, bool met, const char* against);
std::string Fixed(double value, const char* unit, int digits = 1);
void Header();

// ---- ratios ----

std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b);
// The median of pair ratios with their range: "1.05x (0.98-1.12)".
std::string RatioText(const std::vector<double>& ratios);
std::string TargetText(double target);
void RatioRow(const std::string& what, const std::vector<double>& program,
              const std::vector<double>& anchor, const char* unit, double target,
              const char* against);

}  // namespace display
