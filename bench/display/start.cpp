// Start-up, program and anchor in pairs, without a session bus and with one.
#include "parts.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "harness.h"

namespace display {

namespace {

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

}  // namespace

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

}  // namespace display
