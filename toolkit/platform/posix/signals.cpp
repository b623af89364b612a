// The termination signals carried into the message loop.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <functional>
#include <memory>

#include "platform.h"

namespace platform {

namespace {
// The write end of the pipe that carries a termination signal into the message loop. The handler
// does only what is safe in a signal handler: one write and one sigaction, errno kept. The first
// request goes to the loop; should the loop not answer (a hang), the next one ends the program
// at once, as the system would.
volatile sig_atomic_t endSignalPipe = -1;

void ForwardEndSignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  if (endSignalPipe >= 0) [[maybe_unused]]
    const ssize_t written = write(endSignalPipe, &number, 1);
  struct sigaction system {};
  system.sa_handler = SIG_DFL;
  sigemptyset(&system.sa_mask);
  sigaction(signal, &system, nullptr);
  errno = saved;
}

class EndSignals : public QObject {
 public:
  EndSignals(std::function<void()> end) : end_(std::move(end)) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGHUP, &ignore, &earlier_[0]);
    sigaction(SIGPIPE, &ignore, &earlier_[1]);
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
      pipe_[0] = pipe_[1] = -1;
      return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
      unsigned char numbers[16];
      while (read(pipe_[0], numbers, sizeof numbers) > 0) {
      }
      end_();
    });
    endSignalPipe = pipe_[1];
    struct sigaction forward {};
    forward.sa_handler = ForwardEndSignal;
    sigemptyset(&forward.sa_mask);
    forward.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &forward, &earlier_[2]);
    sigaction(SIGINT, &forward, &earlier_[3]);
    forwarding_ = true;
  }

  ~EndSignals() override {
    if (forwarding_) {
      sigaction(SIGTERM, &earlier_[2], nullptr);
      sigaction(SIGINT, &earlier_[3], nullptr);
    }
    sigaction(SIGHUP, &earlier_[0], nullptr);
    sigaction(SIGPIPE, &earlier_[1], nullptr);
    endSignalPipe = -1;
    notifier_.reset();
    for (const int fd : pipe_)
      if (fd >= 0) close(fd);
  }

 private:
  std::function<void()> end_;
  struct sigaction earlier_[4]{};  // SIGHUP, SIGPIPE, SIGTERM, SIGINT
  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
  bool forwarding_ = false;
};
}  // namespace

std::unique_ptr<QObject> AnswerEndSignals(std::function<void()> end) {
  return std::make_unique<EndSignals>(std::move(end));
}

}  // namespace platform
