#pragma once
// What a program does before it makes its QApplication.
#include <thread>

// Keeps Qt from starting a process: without a session bus, Qt's D-Bus library would launch one
// (dbus-launch --autolaunch); the program then goes without the bus (and without the screen
// reader bridge that needs it). Returns false, after one line on standard error naming
// `program`, when the X display that Qt would open cannot be opened; Qt would abort there.
bool PrepareStart(const char* program);

// Whether a piece of work may go to a thread of its own. Not under a limit on address space: a
// thread's stack and the allocator's arena for it reserve tens of megabytes, which the windows'
// buffers may need.
bool ThreadsAffordable();

// Loads fontconfig's configuration and font list on a thread of its own while Qt connects to the
// display: the larger part of what a window's first text costs, otherwise paid on the way to the
// first frame. Made after PrepareStart and before the QApplication, ended before the first font is
// used; the font database then finds fontconfig ready and gets the same faces as without it.
class FontconfigLoader {
 public:
  FontconfigLoader();
  ~FontconfigLoader() { Wait(); }
  FontconfigLoader(const FontconfigLoader&) = delete;
  FontconfigLoader& operator=(const FontconfigLoader&) = delete;
  // Returns once fontconfig is loaded.
  void Wait();

 private:
  std::thread thread_;
};
