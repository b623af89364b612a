// The reaction display: the entry screen first (the main window), then the hidden result scene.
#include "Unit1.h"
#include "Unit2.h"
#include "displayawake.h"
#include "startup.h"

int main(int argc, char* argv[]) {
  return RunProgram(argc, argv,
                    {"moodscreen", "io.github.votetools.moodscreen", ":/icon/moodscreen.argb", [] {
                       Application.CreateForm(moodscreen::Form1);
                       Application.CreateForm(moodscreen::Form2);
                       // Both windows cover the screen: a result left up is never blanked.
                       KeepDisplayAwakeWhileShown({moodscreen::Form1, moodscreen::Form2});
                     }});
}
