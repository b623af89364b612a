// Ctrl+C on Windows, read back as another program reads the clipboard (the Win32 clipboard, not
// Qt's own copy of what it put there): a device-independent bitmap of the chart in the display's
// pixels at the system's scale (wine-run's VM_WINE_LOGPIXELS), and the results as Unicode text
// with Windows' line ends.
#include <windows.h>

#include <QBuffer>
#include <QClipboard>
#include <QImage>

#include "vote_fixture.h"

using namespace votetest;

namespace {

bool Activate(QWidget* window) {
  window->activateWindow();
  return WaitForActive(window);
}

// The clipboard's data in `format`, as its bytes; empty when it holds none.
QByteArray ClipboardBytes(UINT format) {
  QByteArray bytes;
  if (!OpenClipboard(nullptr)) return bytes;
  if (HANDLE data = GetClipboardData(format)) {
    if (const void* at = GlobalLock(data)) {
      bytes = QByteArray(static_cast<const char*>(at), qsizetype(GlobalSize(data)));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return bytes;
}

// CF_DIB's bitmap as a picture: the header and pixels of a .bmp file without its file header.
QImage DibPicture(const QByteArray& dib) {
  if (dib.size() < qsizetype(sizeof(BITMAPINFOHEADER))) return {};
  BITMAPINFOHEADER info;
  std::memcpy(&info, dib.constData(), sizeof info);
  quint32 colours =
      info.biClrUsed ? info.biClrUsed : (info.biBitCount <= 8 ? 1u << info.biBitCount : 0u);
  quint32 masks = info.biCompression == BI_BITFIELDS ? 12 : 0;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfSize = DWORD(sizeof file + dib.size());
  file.bfOffBits = DWORD(sizeof file + info.biSize + masks + colours * 4);
  QByteArray bmp(reinterpret_cast<const char*>(&file), sizeof file);
  bmp += dib;
  return QImage::fromData(bmp, "BMP");
}

QString ClipboardText() {
  const QByteArray bytes = ClipboardBytes(CF_UNICODETEXT);
  return QString::fromWCharArray(reinterpret_cast<const wchar_t*>(bytes.constData()),
                                 bytes.size() / qsizetype(sizeof(wchar_t)))
      .section(QChar(0), 0, 0);
}

}  // namespace

class TestWindowsClipboard : public QObject {
  Q_OBJECT
 private slots:
  void init() { StartVote(); }
  void cleanup() { StopVote(); }

  void ctrlCPutsThePictureAndTheTextOnWindowsClipboard() {
    const int dpi = qEnvironmentVariableIntValue("VM_WINE_LOGPIXELS");
    const qreal scale = dpi ? dpi / 96.0 : 1.0;
    QCOMPARE(Form1->Chart1->devicePixelRatioF(), scale);
    Form2->Edit1->SetText(QStringLiteral("Обедаем?"));
    QVERIFY(Activate(Form1));
    for (Qt::Key key : {Qt::Key_2, Qt::Key_2, Qt::Key_1}) QTest::keyClick(Form1, key);
    QCOMPARE(Form1->Answers[1].Votes, 1);
    QCOMPARE(Form1->Answers[2].Votes, 2);
    QVERIFY(OpenClipboard(nullptr) && EmptyClipboard() && CloseClipboard());
    QTest::keyClick(Form1, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([] { return IsClipboardFormatAvailable(CF_DIB); }));
    const QImage picture = DibPicture(ClipboardBytes(CF_DIB));
    QVERIFY(!picture.isNull());
    const QSize expected = (QSizeF(Form1->Chart1->size()) * scale).toSize();
    qInfo("LogPixels %d: the chart %dx%d, its picture %dx%d", dpi ? dpi : 96,
          Form1->Chart1->width(), Form1->Chart1->height(), picture.width(), picture.height());
    QCOMPARE(picture.size(), expected);
    // As drawn, pixel for pixel (the bitmap carries no scale of its own).
    QImage drawn = Form1->Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    drawn.setDevicePixelRatio(1);
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), drawn);
    const QLocale system = QLocale::system();
    const QString text = QStringLiteral(
                             "Обедаем?\r\nНет\t1\t33.3%\r\nДа\t2\t66.7%\r\n"
                             "Всего\t3\t100.0%\r\n")
                             .replace(u'.', system.decimalPoint());
    QCOMPARE(ClipboardText(), text);
  }
};

QTEST_MAIN(TestWindowsClipboard)
#include "tst_windowsclipboard.moc"
