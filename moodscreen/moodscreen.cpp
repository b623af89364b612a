// The reaction display: the entry screen first (the main window), then the hidden result scene.
#include "Unit1.h"
#include "Unit2.h"
#include "startup.h"

int main(int argc, char* argv[]) {
  return RunProgram(argc, argv,
                    {"moodscreen", "io.github.votetools.moodscreen", ":/icon/moodscreen.argb", [] {
                       Application.CreateForm(moodscreen::Form1);
                       Application.CreateForm(moodscreen::Form2);
                     }});
}
