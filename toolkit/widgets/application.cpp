#include "application.h"

#include <QAccessible>
#include <QApplication>
#include <cstdio>

#include "appearance.h"
#include "bufferguard.h"
#include "endrequests.h"
#include "handlererrors.h"
#include "paintthreads.h"
#include "pasteguard.h"
#include "platform.h"
#include "workarounds.h"

TApplication Application;

void KeepSettingsAway() {
  // These programs store nothing: Qt's own settings (the colour dialog's custom colours among
  // them) are neither read nor written.
  platform::KeepSettingsAway();
}

bool TApplication::Initialize() {
  // The screen reader bridge starts the D-Bus connection's thread at its first use, which any
  // control's accessible name may be: it is started first, so that the painting threads leave it
  // what it needs.
  QAccessible::isActive();
  if (!KeepPaintingThreads()) {
    const std::string name = QCoreApplication::applicationName().toStdString();
    platform::ReportStartProblem(
        name.c_str(), name + ": не удаётся запустить поток для рисования: недостаточно ресурсов");
    return false;
  }
  KeepSettingsAway();
  if (WorkaroundOn(Workaround::DesignedParts)) platform::KeepDesignedParts();
  KeepDesignedFace();
  SpeakRussianInQtDialogs();
  MapDesignedFonts();
  QApplication::setQuitOnLastWindowClosed(false);
  if (WorkaroundOn(Workaround::BufferGuard)) GuardWindowBuffers();
  if (WorkaroundOn(Workaround::LegacyTitles)) platform::KeepLegacyTitlesRight();
  if (WorkaroundOn(Workaround::PasteGuard)) GuardPastes();
  return true;
}

void TApplication::Created(TForm* form) {
  if (!mainForm_) {
    mainForm_ = form;
    form->winId();  // the main window's system window exists at once
  }
  form->setProperty(kFillingDefinition, false);
  RunHandler(form, form->OnCreate);
}

int TApplication::Run() {
  // Shown once: a loop run again (a test driving the windows) neither raises nor activates it.
  if (mainForm_ && !mainForm_->isVisible()) {
    mainForm_->Show();
    // No memory for the main window's buffer (said on standard error): nothing to run.
    if (!mainForm_->isVisible()) {
      DestroyForms();
      return 1;
    }
  }
  running_ = true;
  int code = 0;
  {
    const EndRequestAnswer endRequests;  // while the loop runs
    code = QApplication::exec();
  }
  running_ = false;
  DestroyForms();  // everything ends with the program; nothing is saved
  return code;
}

// exit(), not quit(): quit() would first ask every window to close.
// Outside Run (a test driving the windows) there is no loop to end.
void TApplication::Terminate() {
  if (running_) QCoreApplication::exit(0);
}

void TApplication::DestroyForms() {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
    delete it->form.data();
    it->clearReference();
  }
  forms_.clear();
  mainForm_ = nullptr;
}
