// The scene's showings: Return to frame against the scene anchor, and the CPU and pointer round
// trips of the showings and of the scene resized when shown.
#include "parts.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "entryscreen.h"
#include "harness.h"

namespace display {

namespace {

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

}  // namespace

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

}  // namespace display
