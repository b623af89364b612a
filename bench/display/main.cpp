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
//
// The harness the parts share is harness.h; each part is a file of its own.
#include <signal.h>
#include <unistd.h>

#include <string>

#include "harness.h"
#include "parts.h"

using namespace display;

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
