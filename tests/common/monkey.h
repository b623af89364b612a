#pragma once
// A seeded stream of random user actions. The seed comes from MONKEY_SEED (a fixed one by
// default, so a run can be replayed), the number of actions from MONKEY_ACTIONS. Every failure
// message names the seed and the action it happened at.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <climits>
#include <functional>
#include <random>

#include "modal.h"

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
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Below(int(items.size())))];
  }

 private:
  std::mt19937 engine_;
};

// Texts that users type or paste: numbers at the 32-bit limits, hex forms, blanks and control
// characters, other scripts, and huge ones.
inline QString RandomText(Rng& rng) {
  static const std::vector<QString> samples = {"",
                                               "0",
                                               "1",
                                               "-1",
                                               "40",
                                               "41",
                                               "55",
                                               "-3",
                                               "2147483647",
                                               "-2147483648",
                                               "2147483648",
                                               "-2147483649",
                                               "$7FFFFFFF",
                                               "$FFFFFFFF",
                                               "-$80000000",
                                               "$100000000",
                                               "0x1F",
                                               "x10",
                                               "X",
                                               "$",
                                               "0x",
                                               "+",
                                               "-",
                                               " 17 ",
                                               "17 ",
                                               "  17",
                                               "abc",
                                               "12a",
                                               "1.5",
                                               "1e9",
                                               "Да",
                                               "Нет",
                                               "Может быть",
                                               "\t",
                                               "\r",
                                               "\n",
                                               QString(QChar(0)),
                                               QString(QChar(0x7F)),
                                               "🙂🙂",
                                               "ÄÖÜß",
                                               "16711680",
                                               "33023",
                                               "255",
                                               "-16777216",
                                               "999999999999999999999"};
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
class ModalAnswerer : public ModalAnswer {
 public:
  explicit ModalAnswerer(std::function<void(QWidget*)> answer)
      : ModalAnswer(std::move(answer), ModalAnswer::Every, 1) {}
};

// Nanoseconds the calling thread has spent runnable but waiting for a processor.
inline qint64 WaitedForProcessorNs() {
  QFile file(QStringLiteral("/proc/thread-self/schedstat"));  // on-CPU, waiting, slices
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = file.readAll().simplified().split(' ');
  return fields.size() >= 2 ? fields[1].toLongLong() : 0;
}

// Runs `action`, lets the program handle what it raised (paint included) and returns how long
// that took in milliseconds of wall time: a blocked call, a round trip or a wait on a lock stalls
// the user as surely as computing does. The time the thread stood ready while a loaded machine
// ran others is left out: that is the machine's pause, not the program's.
inline double Timed(const std::function<void()>& action) {
  QElapsedTimer timer;
  timer.start();
  const qint64 waited = WaitedForProcessorNs();
  action();
  QCoreApplication::processEvents();
  const qint64 elapsed = timer.nsecsElapsed();
  return std::max<qint64>(0, elapsed - (WaitedForProcessorNs() - waited)) / 1e6;
}

// Stalls. An action over a second fails the run (a hang shows as one very long action); actions
// over 250 ms fail it when they recur. Up to two such are let pass as the machine pausing the
// process, and each is reported with its action.
class SlowActions {
 public:
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers' checks make every action some three times slower; the same stall shows
  // three times as long.
  static constexpr double kSlowdown = 3;
#else
  static constexpr double kSlowdown = 1;
#endif
  static constexpr double kStall = 250 * kSlowdown, kHang = 1000 * kSlowdown;
  static constexpr int kPausesAllowed = 2;
  void Note(int step, double ms) {
    if (ms > slowest) {
      slowest = ms;
      slowestAt = step;
    }
    if (ms > kStall) {
      ++count;
      list << QString("action %1 took %2 ms").arg(step).arg(ms, 0, 'f', 1);
    }
  }
  bool Acceptable() const { return count <= kPausesAllowed && slowest <= kHang; }
  QString Report(quint32 seed) const {
    return QString("seed %1: %2 actions over %3 ms (%4); slowest %5 ms at action %6")
        .arg(seed)
        .arg(count)
        .arg(kStall)
        .arg(list.join("; "))
        .arg(slowest, 0, 'f', 1)
        .arg(slowestAt);
  }
  double slowest = 0;
  int slowestAt = -1;
  int count = 0;
  QStringList list;
};

// The system's text-to-integer conversion, written here again from its rules so that the tests
// do not take the product's word for it: leading blanks (the space only), at most one sign, then
// decimal digits within the 32-bit range, or "$", "x", "X", "0x" or "0X" and hexadecimal digits
// that fit in 32 bits (a bit pattern, negated after a "-"); nothing after. Else `fallback`.
inline int TextToInt(const QString& text, int fallback) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && text[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int base = 10;
  if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i == n) return fallback;
  qint64 value = 0;
  for (; i < n; ++i) {
    const char16_t c = text[i].unicode();
    int digit = -1;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    if (digit < 0) return fallback;
    value = value * base + digit;
    if (value > (base == 16 ? qint64(0xFFFFFFFF) : qint64(1) << 31)) return fallback;
  }
  if (base == 10) {
    const qint64 signedValue = negative ? -value : value;
    return signedValue > INT_MAX ? fallback : int(signedValue);
  }
  const quint32 pattern = quint32(value);
  return int(negative ? 0u - pattern : pattern);  // two's complement, as the 32-bit pattern is
}

// Removes from both ends every character of code 0x20 or below.
inline QString TrimControls(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first].unicode() <= 0x20) ++first;
  while (last > first && text[last - 1].unicode() <= 0x20) --last;
  return text.mid(first, last - first);
}

}  // namespace monkey
