#pragma once
// What a program checks before it makes its QApplication.

// Keeps Qt from starting a process: without a session bus, Qt's D-Bus library would launch one
// (dbus-launch --autolaunch); the program then goes without the bus (and without the screen
// reader bridge that needs it). Returns false, after one line on standard error naming
// `program`, when the X display that Qt would open cannot be opened; Qt would abort there.
bool PrepareStart(const char* program);
