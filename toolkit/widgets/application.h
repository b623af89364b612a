#pragma once
// The application object: makes the forms, shows the main one and runs the message loop.
#include <QPointer>
#include <functional>
#include <vector>

#include "form.h"

// Points Qt's settings storage at a folder that cannot exist. Idempotent.
void KeepSettingsAway();

// These programs take no arguments: the argument count to hand Qt, so that it sees the program
// name only and none of its own options (-stylesheet FILE, -platform, ...) takes effect.
inline int ProgramNameOnly(int argc) { return argc > 0 ? 1 : 0; }

class TApplication {
 public:
  // Keeps Qt's own settings away from disk, leaves ending the program to the main window, speaks
  // Russian in Qt's own dialogs and keeps the windows' designed light face on any desktop. Gives
  // Qt's painting its threads first; false, after one line on standard error, when not one can
  // be had (the program then ends).
  bool Initialize();

  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T();
    reference = form;
    forms_.push_back({QPointer<TForm>(form), [&reference] { reference = nullptr; }});
    Created(form);
  }

  // Shows the main form and runs the message loop until the program ends.
  int Run();
  // Ends the message loop: the program exits after it.
  void Terminate();
  TForm* MainForm() const { return mainForm_; }
  bool IsMainForm(const TForm* form) const { return form && form == mainForm_; }
  // Destroys every created form, the last created first, and clears their references.
  void DestroyForms();

 private:
  void Created(TForm* form);
  struct Entry {
    QPointer<TForm> form;
    std::function<void()> clearReference;
  };
  std::vector<Entry> forms_;
  QPointer<TForm> mainForm_;
  bool running_ = false;
};

extern TApplication Application;
