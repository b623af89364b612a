// The tally console: the tally window (the main window), the settings window and the count
// correction dialog, all made at start-up.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "startup.h"

int main(int argc, char** argv) {
  return RunProgram(argc, argv, {"vote", "io.github.votetools.vote", ":/vote/vote.argb", [] {
                                   Application.CreateForm(vote::Form1);
                                   Application.CreateForm(vote::Form2);
                                   Application.CreateForm(vote::Form3);
                                 }});
}
