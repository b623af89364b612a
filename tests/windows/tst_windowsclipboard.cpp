// Ctrl+C on Windows, read back as another program reads the clipboard (the Win32 clipboard, not
// Qt's own copy of what it put there): a device-independent bitmap of the chart in the display's
// pixels at the system's scale (wine-run's VM_WINE_LOGPIXELS), and the results as Unicode text
// with Windows' line ends.
#include <QClipboard>

#include "vote_fixture.h"
#include "windows_clipboard.h"

using namespace votetest;
using namespace wintest;

namespace {

bool Activate(QWidget* window) {
  window->activateWindow();
  return WaitForActive(window);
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
    QVERIFY(EmptyTheClipboard());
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
