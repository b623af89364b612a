// moodscreen's entry screen and scene as the parts drive them.
#include "entryscreen.h"

#include <string>

namespace display {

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

// The program with the counts typed into its boxes (each count as its digits' keys); the focus
// is left in the last box.
Scene StartScene(const Server& server, const std::vector<std::vector<KeySym>>& counts) {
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

// One showing of the scene from the entry screen's button; the entry screen comes to the front
// first when the scene already covers it.
double ShowScene(const Server& server, Scene& scene, bool raiseEntry, int i) {
  if (raiseEntry) Raise(server, scene.program, scene.entry);
  const Target button = PictureButton(server.width);
  return CpuOfFrame(scene.program, [&] { Click(server, button.Left(i), button.y); });
}

}  // namespace display
