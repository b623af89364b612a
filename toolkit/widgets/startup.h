#pragma once
// The one start-up routine of both programs: the same steps in the same order, from main to the
// end of the message loop.
#include <functional>

struct ProgramStart {
  const char* name;                   // in messages: "vote"
  const char* desktopFileName;        // the desktop entry that launches it, without ".desktop"
  const char* iconResource;           // packed for ProgramIcon (programicon.h)
  std::function<void()> createForms;  // Application.CreateForm for each form, the main one first
};

// Runs the program: keeps Qt from launching a session bus, checks the display and that the
// threads Qt needs can start (one line on standard error and 1 where not), loads the font
// configuration ahead while the application object is made, then sets the program up, makes its
// forms and runs them. Returns the exit status.
int RunProgram(int argc, char** argv, const ProgramStart& program);
