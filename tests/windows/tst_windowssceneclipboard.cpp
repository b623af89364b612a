// Ctrl+C on moodscreen's scene on Windows, read back as another program reads the clipboard: a
// bitmap of the whole scene in the display's pixels at the system's scale (wine-run's
// VM_WINE_LOGPIXELS), and its three bands as Unicode text with Windows' line ends.
#include "moodscreen_fixture.h"
#include "windows_clipboard.h"

using namespace moodtest;
using namespace wintest;

class TestWindowsSceneClipboard : public QObject {
  Q_OBJECT
 private slots:
  void init() { StartMoodscreen(); }
  void cleanup() { StopMoodscreen(); }

  void ctrlCPutsTheSceneAndItsBandsOnWindowsClipboard() {
    const int dpi = qEnvironmentVariableIntValue("VM_WINE_LOGPIXELS");
    const qreal scale = dpi ? dpi / 96.0 : 1.0;
    Type(Form1->Edit1, "1");
    Type(Form1->Edit2, "1");
    Type(Form1->Edit3, "1");
    QTest::keyClick(Form1->Edit3, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    QCOMPARE(Form2->devicePixelRatioF(), scale);
    QVERIFY(EmptyTheClipboard());
    QTest::keyClick(Form2, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([] { return IsClipboardFormatAvailable(CF_DIB); }));
    const QImage picture = DibPicture(ClipboardBytes(CF_DIB));
    qInfo("LogPixels %d: the scene %dx%d, its picture %dx%d", dpi ? dpi : 96, Form2->width(),
          Form2->height(), picture.width(), picture.height());
    QCOMPARE(picture.size(), (QSizeF(Form2->size()) * scale).toSize());
    // The scene's bands as shown: green, yellow and red at the left of their thirds.
    const int third = picture.height() / 3;
    QCOMPARE(picture.pixelColor(2, third / 2), QColor(0, 255, 0));
    QCOMPARE(picture.pixelColor(2, third + third / 2), QColor(255, 255, 0));
    QCOMPARE(picture.pixelColor(2, 2 * third + third / 2), QColor(255, 0, 0));
    const QString point = QLocale::system().decimalPoint();
    QCOMPARE(ClipboardText(), QStringLiteral("Понравилось\t1\t33.4%\r\nБезразлично\t1\t33.3%\r\n"
                                             "Не понравилось\t1\t33.3%\r\nВсего\t3\t100.0%\r\n")
                                  .replace(u'.', point));
  }
};

QTEST_MAIN(TestWindowsSceneClipboard)
#include "tst_windowssceneclipboard.moc"
