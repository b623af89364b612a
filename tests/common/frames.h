#pragma once
// Checks what windows draw against fingerprints recorded from an earlier build, so that work on
// how a window is drawn (caches, fewer repaints, other font names for the same faces) cannot
// change a pixel. A fingerprint is the SHA-256 of the frame's pixels with its size.
//
// FRAMES_RECORD=1 writes the fingerprints drawn now into the book instead of checking them: only
// for a change of look that is meant. A frame that does not match is left as a PNG in the
// temporary folder, named in the failure.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QWidget>
#include <QtTest>

class FrameBook {
 public:
  // `path`: the book, a text file of "name size fingerprint" lines in the source tree.
  explicit FrameBook(QString path) : path_(std::move(path)) {
    recording_ = qEnvironmentVariableIntValue("FRAMES_RECORD") == 1;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    for (const QByteArray& line : file.readAll().split('\n')) {
      const qsizetype space = line.indexOf(' ');
      if (space > 0) entries_[QString::fromUtf8(line.left(space))] = line.mid(space + 1);
    }
  }
  ~FrameBook() {
    if (!recording_) return;
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) return;
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
      file.write(it.key().toUtf8() + ' ' + it.value() + '\n');
  }

  // True when `widget` draws as recorded under `name` (or when recording).
  bool Matches(const QString& name, QWidget* widget, QString* why) {
    const QImage frame = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QByteArray print = QByteArray::number(frame.width()) + 'x' + QByteArray::number(frame.height());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < frame.height(); ++y)
      hash.addData(
          QByteArrayView(reinterpret_cast<const char*>(frame.constScanLine(y)), frame.width() * 4));
    print += ' ' + hash.result().toHex();
    if (recording_) {
      entries_[name] = print;
      return true;
    }
    if (entries_.value(name) == print) return true;
    const QString saved = QDir::temp().filePath(QStringLiteral("frame-%1.png").arg(name));
    frame.save(saved);
    *why = QStringLiteral("%1 draws %2, recorded %3; drawn frame left in %4")
               .arg(name, QString::fromLatin1(print), QString::fromLatin1(entries_.value(name)),
                    saved);
    return false;
  }

 private:
  QString path_;
  bool recording_ = false;
  QMap<QString, QByteArray> entries_;
};

// For use in a test function.
#define CHECK_FRAME(book, name, widget)                                                \
  do {                                                                                 \
    QString why_;                                                                      \
    QVERIFY2((book).Matches(QStringLiteral(name), (widget), &why_), qPrintable(why_)); \
  } while (false)
