// Memory held over many votes (past vote's undo cap) and over many showings of the scene.
#include "parts.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <string>

#include "entryscreen.h"
#include "harness.h"

namespace display {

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

}  // namespace display
