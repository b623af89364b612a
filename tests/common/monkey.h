#pragma once
// A seeded stream of random user actions. The seed comes from MONKEY_SEED (a fixed one by
// default, so a run can be replayed), the number of actions from MONKEY_ACTIONS. Every failure
// message names the seed and the action it happened at.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <random>
#include <sys/resource.h>

namespace monkey {

inline quint32 Seed() {
  bool ok = false;
  const quint32 seed = qEnvironmentVariable("MONKEY_SEED").toUInt(&ok);
  return ok ? seed : 20261221u;
}

inline int Actions() {
  bool ok = false;
  const int actions = qEnvironmentVariable("MONKEY_ACTIONS").toInt(&ok);
  return ok && actions > 0 ? actions : 100000;
}

class Rng {
 public:
  explicit Rng(quint32 seed) : engine_(seed) {}
  int Below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(engine_); }
  template <class T>
  const T& Pick(const std::vector<T>& items) { return items[static_cast<size_t>(Below(int(items.size())))]; }

 private:
  std::mt19937 engine_;
};

// Texts that users type or paste: numbers at the 32-bit limits, hex forms, blanks and control
// characters, other scripts, and huge ones.
inline QString RandomText(Rng& rng) {
  static const std::vector<QString> samples = {
      "", "0", "1", "-1", "40", "41", "55", "-3", "2147483647", "-2147483648", "2147483648",
      "-2147483649", "$7FFFFFFF", "$FFFFFFFF", "-$80000000", "$100000000", "0x1F", "x10", "X",
      "$", "0x", "+", "-", " 17 ", "17 ", "  17", "abc", "12a", "1.5", "1e9", "Да", "Нет",
      "Может быть", "\t", "\r", "\n", QString(QChar(0)), QString(QChar(0x7F)), "🙂🙂", "ÄÖÜß",
      "16711680", "33023", "255", "-16777216", "999999999999999999999"};
  switch (rng.Below(6)) {
    case 0: return QString(rng.Between(1000, 200000), QChar(u'W'));
    case 1: {
      QString text;
      const int length = rng.Between(1, 40);
      for (int i = 0; i < length; ++i) text += QChar(char16_t(rng.Between(1, 0x4FF)));
      return text;
    }
    case 2: return QString::number(rng.Between(-100, 100));
    default: return rng.Pick(samples);
  }
}

// Types a text into an edit the way a user does: keys for plain ASCII, the clipboard otherwise.
inline void TypeInto(QWidget* edit, const QString& text, Rng& rng) {
  if (rng.Chance(0.5)) QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  bool ascii = text.size() < 64;
  for (QChar c : text) ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
  if (ascii && rng.Chance(0.7)) {
    QTest::keyClicks(edit, text);
  } else {
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(edit, QKeySequence::Paste);
  }
  if (rng.Chance(0.2)) QTest::keyClick(edit, Qt::Key_Backspace);
}

inline QPoint RandomPoint(Rng& rng, const QWidget* widget) {
  return QPoint(rng.Below(std::max(1, widget->width())), rng.Below(std::max(1, widget->height())));
}

// Answers whatever modal window opens, at random, with `answer`; counts the answers.
class ModalAnswerer {
 public:
  explicit ModalAnswerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ++answered;
        answer_(modal);
      }
    });
    timer_.start();
  }
  int answered = 0;

 private:
  std::function<void(QWidget*)> answer_;
  QTimer timer_;
};

// Runs `action`, lets the program handle what it raised (paint included) and returns how long
// that took in milliseconds of the process's user CPU time: what the program itself computed.
// System time is left out: page faults and reclaim depend on the machine's memory, not on us.
inline double Timed(const std::function<void()>& action) {
  auto now = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3;
  };
  const double start = now();
  action();
  QCoreApplication::processEvents();
  return now() - start;
}

// Actions over 100 ms. A stall in the program recurs over a long run and fails it; a lone
// outlier (the machine pausing the process) is reported with its action, and fails only past a
// second, since a hang shows as one very long action.
class SlowActions {
 public:
  void Note(int step, double ms) {
    if (ms > slowest) {
      slowest = ms;
      slowestAt = step;
    }
    if (ms >= 100) {
      ++count;
      if (list.size() < 10) list << QString("action %1 took %2 ms").arg(step).arg(ms, 0, 'f', 1);
    }
  }
  bool Acceptable() const { return count <= 2 && slowest < 1000; }
  QString Report(quint32 seed) const {
    return QString("seed %1: %2 actions over 100 ms (%3); slowest %4 ms at action %5")
        .arg(seed).arg(count).arg(list.join("; ")).arg(slowest, 0, 'f', 1).arg(slowestAt);
  }
  double slowest = 0;
  int slowestAt = -1;
  int count = 0;
  QStringList list;
};

}  // namespace monkey
