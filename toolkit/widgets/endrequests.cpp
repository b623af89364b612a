#include "endrequests.h"

#include <QGuiApplication>
#include <QSessionManager>

#include "application.h"
#include "handlererrors.h"
#include "platform.h"

namespace {
// Whether the main window would close now: its close handler is asked, as a close by the user
// asks it. A form without one closes.
bool MainFormAgreesToEnd() {
  TForm* main = Application.MainForm();
  if (!main || !main->OnClose) return true;
  TCloseAction action = TCloseAction::Hide;
  RunHandler(main, [&] { main->OnClose(action); });
  return action != TCloseAction::None;
}
}  // namespace

EndRequestAnswer::EndRequestAnswer()
    : signals_(platform::AnswerEndSignals([] { Application.Terminate(); })) {
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &EndRequestAnswer::AnswerLogout,
          Qt::DirectConnection);
}

EndRequestAnswer::~EndRequestAnswer() = default;

void EndRequestAnswer::AnswerLogout(QSessionManager& manager) {
  // The session manager lets a program ask only when it grants it the user; without that the
  // session ends the program as it ends every other.
  if (!manager.allowsInteraction()) return;
  if (!MainFormAgreesToEnd()) {
    manager.cancel();
    return;
  }
  manager.release();
  Application.Terminate();
}
