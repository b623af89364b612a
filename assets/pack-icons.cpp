// Packs a program's window icon for ProgramIcon (toolkit/pictures/programicon.h): each PNG named,
// in that order, as the pixels the window system gets from a pixmap made of it. The output is
// committed beside the PNGs; tests/toolkit/tst_programicon.cpp fails when it no longer matches
// them.
//   pack_icons OUT.argb ICON.png ICON-16.png ...
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.argb ICON.png...\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");  // pixmaps need a platform, not a display
  QGuiApplication app(argc, argv);
  QByteArray packed;
  for (int i = 2; i < argc; ++i) {
    QImageReader reader(QString::fromLocal8Bit(argv[i]), "png");
    const QImage png = reader.read();
    if (png.isNull()) {
      std::fprintf(stderr, "%s: %s\n", argv[i], qPrintable(reader.errorString()));
      return 1;
    }
    const QImage image = QPixmap::fromImage(png).toImage().convertToFormat(QImage::Format_ARGB32);
    const quint32 side[2] = {quint32(image.width()), quint32(image.height())};
    packed.append(reinterpret_cast<const char*>(side), sizeof side);
    for (int y = 0; y < image.height(); ++y)
      packed.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
  }
  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly) || out.write(packed) != packed.size()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(out.errorString()));
    return 1;
  }
  return 0;
}
