// The font configuration loaded ahead, before the application object exists, as the start-up
// routine does; the workaround switches read from the environment.
#include <QFont>
#include <QFontInfo>
#include <QtTest>
#include <clocale>

#include "platform.h"
#include "workarounds.h"

namespace {
const char* const kLauncherVariables[] = {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"};

void SetLauncherVariables() {
  qputenv("DESKTOP_STARTUP_ID", "launcher-1_TIME0");
  qputenv("XDG_ACTIVATION_TOKEN", "token-2");
}

void ClearLauncherVariables() {
  for (const char* name : kLauncherVariables) qunsetenv(name);
}
}  // namespace

class TstStartup : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { ClearLauncherVariables(); }

  // While the loader's thread reads the environment nothing takes anything out of it: the
  // launcher's variables, which Qt's application object would take out, are out before the
  // thread starts, and back, with their values, once it has ended.
  void launcherVariablesOutWhileLoading() {
    SetLauncherVariables();
    qputenv("VM_STARTUP_OTHER", "kept");
    platform::FontPreload preload;
    if (!preload.Started()) QSKIP("the loader declines here (a locale not UTF-8, or a limit)");
    for (const char* name : kLauncherVariables) QVERIFY(!qEnvironmentVariableIsSet(name));
    preload.Finish();
    QCOMPARE(qgetenv("DESKTOP_STARTUP_ID"), QByteArray("launcher-1_TIME0"));
    QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("token-2"));
    QCOMPARE(qgetenv("VM_STARTUP_OTHER"), QByteArray("kept"));
    preload.Finish();  // once is enough
    QCOMPARE(qgetenv("DESKTOP_STARTUP_ID"), QByteArray("launcher-1_TIME0"));
    qunsetenv("VM_STARTUP_OTHER");
  }

  // The font database, made after the loader started, finds the faces the windows ask for; a
  // platform other than X11 finds the launcher's variables where it looks for them.
  void fontDatabaseAfterLoader() {
    SetLauncherVariables();
    platform::FontPreload preload;
    if (!preload.Started()) QSKIP("the loader declines here (a locale not UTF-8, or a limit)");
    int argc = 1;
    char name[] = "tst_startup";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    preload.Finish();
    QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("token-2"));
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QCOMPARE(qgetenv("DESKTOP_STARTUP_ID"), QByteArray("launcher-1_TIME0"));
    for (const char* family : {"Liberation Sans", "Liberation Serif"}) {
      QFont font(QString::fromLatin1(family));
      font.setPixelSize(19);
      QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(family));
    }
  }

  // A loader that declines leaves the environment as it found it.
  void aDecliningLoaderTakesNothing() {
    SetLauncherVariables();
    qputenv("VOTETOOLS_QT_WORKAROUNDS_OFF", "threads-under-limit");
    ReadWorkaroundSwitches();
    const QByteArray locale = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C");
    {
      platform::FontPreload preload;
      QVERIFY(!preload.Started());
      QCOMPARE(qgetenv("DESKTOP_STARTUP_ID"), QByteArray("launcher-1_TIME0"));
      QCOMPARE(qgetenv("XDG_ACTIVATION_TOKEN"), QByteArray("token-2"));
    }
    if (locale.isNull())
      qunsetenv("LC_ALL");
    else
      qputenv("LC_ALL", locale);
    std::setlocale(LC_ALL, "");
    qunsetenv("VOTETOOLS_QT_WORKAROUNDS_OFF");
    ReadWorkaroundSwitches();
  }

  void workaroundSwitches_data() {
    QTest::addColumn<QByteArray>("off");
    QTest::addColumn<QList<int>>("switchedOff");
    const auto ids = [](std::initializer_list<Workaround> list) {
      QList<int> result;
      for (Workaround w : list) result.append(int(w));
      return result;
    };
    QTest::newRow("none") << QByteArray() << QList<int>();
    QTest::newRow("one") << QByteArray("buffer-guard") << ids({Workaround::BufferGuard});
    QTest::newRow("several, spaced")
        << QByteArray(" font-preload , bus-guard,frame-estimate")
        << ids({Workaround::FontPreload, Workaround::BusGuard, Workaround::FrameEstimate});
    QTest::newRow("only the names as listed")
        << QByteArray("pointer-Hold,/bin/sh,display-check=0,,display-check")
        << ids({Workaround::DisplayCheck});
    QTest::newRow("every one")
        << QByteArray(
               "display-check,bus-guard,font-preload,threads-under-limit,pointer-hold,"
               "buffer-guard,frame-estimate")
        << ids({Workaround::DisplayCheck, Workaround::BusGuard, Workaround::FontPreload,
                Workaround::ThreadsUnderLimit, Workaround::PointerHold, Workaround::BufferGuard,
                Workaround::FrameEstimate});
  }

  void workaroundSwitches() {
    QFETCH(QByteArray, off);
    QFETCH(QList<int>, switchedOff);
    qputenv("VOTETOOLS_QT_WORKAROUNDS_OFF", off);
    ReadWorkaroundSwitches();
    for (int w = int(Workaround::DisplayCheck); w <= int(Workaround::FrameEstimate); ++w)
      QCOMPARE(WorkaroundOn(Workaround(w)), !switchedOff.contains(w));
    if (switchedOff.contains(int(Workaround::ThreadsUnderLimit))) QVERIFY(ThreadsAffordable());
    qunsetenv("VOTETOOLS_QT_WORKAROUNDS_OFF");
    ReadWorkaroundSwitches();
  }
};

QTEST_APPLESS_MAIN(TstStartup)
#include "tst_startup.moc"
