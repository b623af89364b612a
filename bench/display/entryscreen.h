// moodscreen's entry screen and scene as the parts drive them: where its buttons and boxes lie,
// the counts typed, and the scene anchor that does the same job.
#pragma once

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "harness.h"

namespace display {

// The entry screen's picture button and count boxes, placed as the entry screen arranges them.
Target PictureButton(int width);
std::vector<Target> CountBoxes(int height);

// Each count as its digits' keys into its box, the box clicked and its text selected first; the
// focus is left in the last box.
void TypeCounts(const Server& server, const std::vector<std::vector<KeySym>>& counts);

struct Scene {
  Program program;
  Window entry = 0;
};

// The program with the counts typed into its boxes (each count as its digits' keys); the focus
// is left in the last box.
Scene StartScene(const Server& server, const std::vector<std::vector<KeySym>>& counts = {
                                           {XK_4, XK_0}, {XK_4, XK_0}, {XK_4, XK_0}});

// The scene anchor showing `pictures` small pictures and bars for the counts typed (each as its
// digits' keys).
std::vector<std::string> SceneAnchor(const std::vector<std::vector<KeySym>>& counts, int pictures);

// One showing of the scene from the entry screen's button; the entry screen comes to the front
// first when the scene already covers it.
double ShowScene(const Server& server, Scene& scene, bool raiseEntry, int i);

// The scenes measured: the counts typed into the entry screen's boxes, and as many pictures for
// the anchor to show.
struct SceneCase {
  const char* name;
  std::vector<std::vector<KeySym>> counts;
  int pictures;
};
inline const SceneCase kSceneCases[] = {
    {"40/40/40", {{XK_4, XK_0}, {XK_4, XK_0}, {XK_4, XK_0}}, 120},
    {"5/0/0", {{XK_5}, {XK_0}, {XK_0}}, 5},
};

}  // namespace display
