// The tally console: the tally window (the main window), the settings window and the count
// correction dialog, all made at start-up.
#include <memory>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "platform.h"
#include "startup.h"

int main(int argc, char** argv) {
  return RunProgram(argc, argv, {"vote", "io.github.votetools.vote", ":/vote/vote.argb", [] {
                                   Application.CreateForm(vote::Form1);
                                   Application.CreateForm(vote::Form2);
                                   Application.CreateForm(vote::Form3);
                                   // The presentation is left up on a projector: the display is
                                   // kept awake while it shows, and given back as it ends.
                                   auto awake = std::make_shared<std::unique_ptr<QObject>>();
                                   QObject::connect(vote::Form1, &vote::TForm1::PresentationChanged,
                                                    vote::Form1, [awake](bool shown) {
                                                      if (shown)
                                                        *awake = platform::KeepDisplayAwake();
                                                      else
                                                        awake->reset();
                                                    });
                                 }});
}
