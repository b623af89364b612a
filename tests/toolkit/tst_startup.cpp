// Fontconfig loaded ahead, before the application object exists, as the programs' main does.
#include <QFont>
#include <QFontInfo>
#include <QtTest>
#include <cstring>

#include "startup.h"

extern char** environ;

namespace {
QByteArray LastEnvironmentEntry() {
  char** entry = environ;
  while (entry[0] && entry[1]) ++entry;
  return entry[0] ? QByteArray(entry[0]) : QByteArray();
}
}  // namespace

class TstStartup : public QObject {
  Q_OBJECT
 private slots:
  // The launcher's startup id, which Qt takes out of the environment while fontconfig may be
  // reading it, stands last there, with its value; so does the activation token.
  void launcherVariablesStandLast() {
    qputenv("DESKTOP_STARTUP_ID", "launcher-1_TIME0");
    qputenv("XDG_ACTIVATION_TOKEN", "token-2");
    qputenv("VM_STARTUP_AFTER", "set-later");
    {
      FontconfigLoader loader;
      loader.Wait();
    }
    QCOMPARE(qgetenv("DESKTOP_STARTUP_ID"), QByteArray("launcher-1_TIME0"));
    QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("token-2"));
    QCOMPARE(qgetenv("VM_STARTUP_AFTER"), QByteArray("set-later"));
    QCOMPARE(LastEnvironmentEntry(), QByteArray("XDG_ACTIVATION_TOKEN=token-2"));
    qunsetenv("XDG_ACTIVATION_TOKEN");
    QCOMPARE(LastEnvironmentEntry(), QByteArray("DESKTOP_STARTUP_ID=launcher-1_TIME0"));
    qunsetenv("DESKTOP_STARTUP_ID");
    qunsetenv("VM_STARTUP_AFTER");
  }

  // Without those variables nothing is added; the font database, made after the loader, finds the
  // faces the windows ask for.
  void fontDatabaseAfterLoader() {
    qunsetenv("DESKTOP_STARTUP_ID");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    FontconfigLoader loader;
    int argc = 1;
    char name[] = "tst_startup";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    loader.Wait();
    QVERIFY(!qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID"));
    QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    for (const char* family : {"Liberation Sans", "Liberation Serif"}) {
      QFont font(QString::fromLatin1(family));
      font.setPixelSize(19);
      QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(family));
    }
  }
};

QTEST_APPLESS_MAIN(TstStartup)
#include "tst_startup.moc"
