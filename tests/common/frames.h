#pragma once
// Checks what windows draw against frames recorded from an earlier build, pixel for pixel, so
// that work on how a window is drawn (caches, fewer repaints, other font names for the same
// faces) cannot change a pixel. The book, a text file of "name size fingerprint" lines, holds the
// SHA-256 of each frame's pixels with its size; beside it, the folder of the same name without
// ".txt" holds each frame as a PNG (`name.png`), to look at and to compare with.
//
// FreeType's rasteriser and Qt's text layout draw text differently from one release to the next,
// so each pair of the running Qt and FreeType versions has its own book (`qt6.4.2-freetype2.12.1
// .txt` and its folder), in the set's folder. A release without a book fails: a frame test never
// passes by having nothing to compare with.
//
// FRAMES_RECORD=1 writes the frames drawn now into the running release's book and its folder
// instead of checking them: only for a change of look that is meant, recorded on each release. A
// frame that does not match leaves, in the folder the failure names (frames-failed/ in the test's
// working folder, or FRAMES_OUT), the drawn frame (`name-actual.png`), the recorded one
// (`name-expected.png`) and their difference
// (`name-diff.png`: the differing pixels in magenta over a faded copy of the recorded frame).
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMap>
#include <QSet>
#include <QWidget>
#include <QtTest>

#include <ft2build.h>
#include FT_FREETYPE_H

class FrameBook {
 public:
  // `set`: the folder of the books in the source tree, one book for each release.
  explicit FrameBook(const QString& set)
      : path_(QDir(set).filePath(Release() + QStringLiteral(".txt"))),
        pictures_(QDir(set).filePath(Release())) {
    recording_ = qEnvironmentVariableIntValue("FRAMES_RECORD") == 1;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    found_ = true;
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
    const QByteArray print = Fingerprint(frame);
    const QString picture = pictures_.filePath(name + ".png");
    if (recording_) {
      entries_[name] = print;
      if (!pictures_.mkpath(QStringLiteral(".")) || !SaveSmallest(frame, picture)) {
        *why = QStringLiteral("could not write %1").arg(picture);
        return false;
      }
      return true;
    }
    if (!found_) {
      *why = QStringLiteral(
                 "%1: no frames are recorded for this release (Qt %2, FreeType %3): %4 is "
                 "missing; record them on this release (FRAMES_RECORD=1) and look at them")
                 .arg(name, QString::fromLatin1(qVersion()), FreeTypeVersion(), path_);
      return false;
    }
    const QByteArray recorded = entries_.value(name);
    if (recorded.isEmpty()) {
      *why =
          QStringLiteral("%1 is not in the book %2; record it (FRAMES_RECORD=1)").arg(name, path_);
      return false;
    }
    // The picture must be the recorded frame, or a difference shown against it would mislead.
    const QImage expected = QImage(picture).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull() || Fingerprint(expected) != recorded) {
      *why = QStringLiteral(
                 "%1: the picture %2 is missing or not the frame of the book %3; "
                 "record again (FRAMES_RECORD=1)")
                 .arg(name, picture, path_);
      return false;
    }
    if (recorded == print) return true;
    *why = QStringLiteral("%1 draws %2, recorded %3; %4")
               .arg(name, QString::fromLatin1(print), QString::fromLatin1(recorded),
                    LeaveDifference(name, frame, expected));
    return false;
  }

 private:
  // The version of the FreeType library loaded, which is the one Qt draws with.
  static QString FreeTypeVersion() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return QStringLiteral("unknown");
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
  }
  static QString Release() {
    return QStringLiteral("qt%1-freetype%2")
        .arg(QString::fromLatin1(qVersion()), FreeTypeVersion());
  }

  static QByteArray Fingerprint(const QImage& frame) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < frame.height(); ++y)
      hash.addData(
          QByteArrayView(reinterpret_cast<const char*>(frame.constScanLine(y)), frame.width() * 4));
    return QByteArray::number(frame.width()) + 'x' + QByteArray::number(frame.height()) + ' ' +
           hash.result().toHex();
  }

  // The smallest exact PNG Qt writes: a palette where the frame has at most 256 colours, the
  // strongest compression.
  static bool SaveSmallest(const QImage& frame, const QString& file) {
    QSet<QRgb> colours;
    for (int y = 0; y < frame.height() && colours.size() <= 256; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
      for (int x = 0; x < frame.width() && colours.size() <= 256; ++x) colours.insert(row[x]);
    }
    QImage out = frame;
    if (colours.size() <= 256) {
      QList<QRgb> table(colours.cbegin(), colours.cend());
      std::sort(table.begin(), table.end());
      out = frame.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    }
    QImageWriter writer(file, "png");
    writer.setQuality(0);  // for PNG the strongest compression, lossless as ever
    return writer.write(out) &&
           Fingerprint(QImage(file).convertToFormat(QImage::Format_RGB32)) == Fingerprint(frame);
  }

  // Writes the drawn frame, the recorded one and their difference; says where and how much.
  static QString LeaveDifference(const QString& name, const QImage& actual,
                                 const QImage& expected) {
    const QString outName = qEnvironmentVariable("FRAMES_OUT");
    QDir out(outName.isEmpty() ? QDir::current().absoluteFilePath(QStringLiteral("frames-failed"))
                               : outName);
    out.mkpath(QStringLiteral("."));
    actual.save(out.filePath(name + "-actual.png"));
    if (expected.isNull())
      return QStringLiteral("no recorded picture; the drawn frame is in %1")
          .arg(out.filePath(name + "-actual.png"));
    expected.save(out.filePath(name + "-expected.png"));
    const QSize size = actual.size().expandedTo(expected.size());
    QImage diff(size, QImage::Format_RGB32);
    qint64 differing = 0;
    QRect where;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        const bool inActual = x < actual.width() && y < actual.height();
        const bool inExpected = x < expected.width() && y < expected.height();
        const QRgb was = inExpected ? expected.pixel(x, y) : qRgb(0, 0, 0);
        if (inActual && inExpected && actual.pixel(x, y) == was) {
          const int grey = 191 + qGray(was) / 4;  // faded, so that the difference stands out
          diff.setPixel(x, y, qRgb(grey, grey, grey));
          continue;
        }
        diff.setPixel(x, y, qRgb(255, 0, 255));
        ++differing;
        where |= QRect(x, y, 1, 1);
      }
    diff.save(out.filePath(name + "-diff.png"));
    return QStringLiteral(
               "%1 pixels differ, within (%2, %3) %4 x %5; drawn, recorded and their "
               "difference in %6/%7-{actual,expected,diff}.png")
        .arg(differing)
        .arg(where.x())
        .arg(where.y())
        .arg(where.width())
        .arg(where.height())
        .arg(out.absolutePath(), name);
  }

  QString path_;
  QDir pictures_;
  bool recording_ = false;
  bool found_ = false;
  QMap<QString, QByteArray> entries_;
};

// For use in a test function.
#define CHECK_FRAME(book, name, widget)                                                \
  do {                                                                                 \
    QString why_;                                                                      \
    QVERIFY2((book).Matches(QStringLiteral(name), (widget), &why_), qPrintable(why_)); \
  } while (false)
