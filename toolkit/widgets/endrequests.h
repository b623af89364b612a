#pragma once
// How the program answers the system's requests to end it while its message loop runs. Counts
// live only in the running program, so such a request is answered as the main window's close:
// the desktop's logout asks the main window's question and is cancelled on No; a termination
// request (SIGTERM, or SIGINT from a terminal) ends the program as a close confirmed with Yes
// does; a closed terminal or a pipe without a reader ends nothing.
#include <QObject>
#include <memory>

class QSessionManager;

class EndRequestAnswer : public QObject {
 public:
  EndRequestAnswer();
  ~EndRequestAnswer() override;
  EndRequestAnswer(const EndRequestAnswer&) = delete;
  EndRequestAnswer& operator=(const EndRequestAnswer&) = delete;

 private:
  void AnswerLogout(QSessionManager& manager);
  std::unique_ptr<QObject> signals_;
};
