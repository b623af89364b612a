// A vote's click at full screen against a full-screen window repainted per click.
#include "parts.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"

namespace display {

namespace {

// Where the first answer button of the tally window lies when the window fills the screen.
Target AnswerButton(int width, int height) { return {width / 4, height - 53}; }

}  // namespace

// Each screen size gets its own server, and the vote and the anchor both stay running on it, so
// every block raises the window it measures. Blocks are paired by index: the vote's block b is
// divided by the anchor's block b, and the row judges those ratios.
void ClickParts(int blocks) {
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    Server server = StartServer(width, height);
    Program vote = Launch(server, {Vote()}, false);
    const Window voteWindow = WaitWindow(server, vote);
    WaitFrames(vote, 1);
    {
      // The count is read before the resize, so the wait ends on a frame drawn after it. The
      // button's place below holds only once the window fills the screen.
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
      // Raising, moving and settling come before the clicks, so what they repaint is not counted.
      Raise(server, program, window);
      MovePointer(server, at.x, at.y);
      WaitIdle(program);
      std::vector<double> cpu;
      for (int i = 0; i < 25; ++i) {
        const double ms = CpuOfFrame(program, [&] { Click(server, at.Left(i), at.y); });
        // The first 5 of the 25 clicks are warm-up; the median is over the other 20.
        if (i >= 5) cpu.push_back(ms);
      }
      out.push_back(Median(cpu));
    };
    for (int b = 0; b < blocks; ++b) {
      // The order swaps from block to block, so that a drift in the machine's speed does not
      // always fall on the same program.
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
    // An empty list has no largest element to read. Its 0 would pass the bound, which is why the
    // row also asks for at least one ratio.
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

}  // namespace display
