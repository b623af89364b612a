// Instruction counts from callgrind, which noise does not move: the start-ups, and the scene's
// first and later showings.
#include "parts.h"

#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "entryscreen.h"
#include "harness.h"

namespace display {

namespace {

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

// Ends a program run under callgrind, which then writes its last dump.
void EndProfiled(Program& run) {
  kill(run.pid, SIGRTMIN + 3);
  int status = 0;
  waitpid(run.pid, &status, 0);
  run.pid = -1;
  Stop(run);
}

// BENCH_KEEP_PROFILES=folder keeps callgrind's dumps of a run there, for callgrind_annotate:
// each dump, `out` with a suffix, as PREFIX-PROGRAM-WIDTH-SERIAL with a name's suffix.
void KeepProfiles(const char* prefix, const std::string& program, int width, int serial,
                  const std::string& out,
                  const std::vector<std::pair<const char*, const char*>>& dumps) {
  const char* keep = std::getenv("BENCH_KEEP_PROFILES");
  if (!keep) return;
  const std::string name = std::string(keep) + "/" + prefix +
                           program.substr(program.rfind('/') + 1) + "-" + std::to_string(width) +
                           "-" + std::to_string(serial);
  std::string copy;
  for (const auto& [from, as] : dumps)
    copy += (copy.empty() ? "cp " : " && cp ") + out + from + " " + name + as;
  if (std::system(copy.c_str()) != 0) std::fprintf(stderr, "could not keep %s\n", name.c_str());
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
  EndProfiled(run);
  // The dump cut at the first frame is out.1; the one written at the end is out itself.
  KeepProfiles("", args.front(), server.width, serial, out, {{".1", ".first"}, {"", ".idle"}});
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
  EndProfiled(run);
  KeepProfiles("scene-", args.front(), server.width, serial, out,
               {{".1", ".first"}, {".2", ".later"}});
  const double first = DumpSummary(out + ".1"), later = DumpSummary(out + ".2");
  DumpSummary(out);
  if (!ok) return {-1, -1};
  return {first, later};
}

}  // namespace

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

}  // namespace display
