#pragma once
// Answering modal windows as a user does, from inside their nested loop: a timer looks for the
// active modal widget and hands it to the answer. Also the offscreen platform's warnings quieted.
#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

// Calls `answer` with the modal widget once one is shown: the first one only (giving up after
// three seconds), or every one while the object lives.
class ModalAnswer {
 public:
  enum Mode { First, Every };
  explicit ModalAnswer(std::function<void(QWidget*)> answer, Mode mode = First, int intervalMs = 10)
      : answer_(std::move(answer)), mode_(mode) {
    timer_.setInterval(intervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  bool opened = false;  // a modal widget was answered
  int answered = 0;
  QString title;  // the last answered one's

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      if (mode_ == First && ++tries_ > 3000 / std::max(1, timer_.interval())) timer_.stop();
      return;
    }
    if (mode_ == First) timer_.stop();
    opened = true;
    ++answered;
    title = modal->windowTitle();
    answer_(modal);
  }
  std::function<void(QWidget*)> answer_;
  Mode mode_;
  QTimer timer_;
  int tries_ = 0;
};

// The offscreen platform cannot raise windows and says so at every showing.
inline void QuietOffscreenWarnings() {
  static const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
        previous(type, context, message);
      });
}
