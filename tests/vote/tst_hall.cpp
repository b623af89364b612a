// The tally console in a hall: the console on one screen, the presentation on another (the
// projector), a presenter's remote, and the projector plugged and unplugged. On an offscreen
// platform of two screens, whose screens the test adds and takes away as a plug would.
#include <qpa/qplatformnativeinterface.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>

#include "Unit4.h"
#include "screenreader.h"
#include "settle.h"
#include "vote_fixture.h"

using namespace votetest;

namespace {

const QJsonObject kConsole{{"name", "console"}, {"x", 0},        {"y", 0},
                           {"width", 1024},     {"height", 768}, {"logicalDpi", 96}};
const QJsonObject kProjector{{"name", "projector"}, {"x", 1024},     {"y", 0},
                             {"width", 1280},       {"height", 720}, {"logicalDpi", 96}};
const QJsonObject kMonitor{{"name", "monitor"}, {"x", 2304},     {"y", 0},
                           {"width", 800},      {"height", 600}, {"logicalDpi", 96}};

// The screens as a plug leaves them: the offscreen platform adds and removes the difference.
void SetScreens(const QJsonArray& screens) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  using Set = void (*)(const QJsonObject&, QPlatformNativeInterface*);
  auto set = reinterpret_cast<Set>(native->nativeResourceForIntegration("setConfiguration"));
  QVERIFY(set);
  set(QJsonObject{{"screens", screens}, {"windowFrameMargins", false}}, native);
}

QScreen* Named(const QString& name) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->name() == name) return screen;
  return nullptr;
}

// What the projector shows is what the console shows.
bool ProjectorFollows() {
  const TBarSeries* shown = OnlySeries();
  if (!shown || Form4->Chart1->SeriesList().size() != 1) return false;
  const TBarSeries* projected = Form4->Chart1->SeriesList().front();
  if (projected->Count() != shown->Count()) return false;
  for (int i = 0; i < shown->Count(); ++i)
    if (projected->Value(i) != shown->Value(i) || projected->Label(i) != shown->Label(i) ||
        projected->Color(i) != shown->Color(i))
      return false;
  return Form4->Label1->Caption() == Form1->Label1->Caption() &&
         Form4->Label1->FontSize() == Form1->Label1->FontSize() &&
         Form4->Chart1->LegendVisible() == Form1->Chart1->LegendVisible() &&
         Form4->Label1->palette().color(QPalette::WindowText) ==
             Form1->Label1->palette().color(QPalette::WindowText);
}

// The presentation window full screen over `screen`, the tally window as it was and in front.
bool PresentedOn(const QString& screen, const QRect& console) {
  return QTest::qWaitFor([&] {
    return Form4 && Form4->isVisible() && Form4->isFullScreen() &&
           Form4->screen() == Named(screen) && Form4->geometry() == Named(screen)->geometry() &&
           Form1->geometry() == console && !Form1->isFullScreen() && Form1->Panel1->isVisible() &&
           QApplication::activeWindow() == Form1;
  });
}

int Votes(int slot) { return Form1->Answers[slot].Votes; }

QList<int> Counts() {
  QList<int> counts;
  for (int i = 1; i <= 10; ++i) counts << Votes(i);
  return counts;
}

// A letter key with the text it types: Qt's test keys have no Cyrillic letters.
void Type(int key) {
  QTest::sendKeyEvent(QTest::Click, Form1, Qt::Key(key), QString(QChar(key)).toLower(),
                      Qt::NoModifier);
}

bool Activate(QWidget* window) {
  window->activateWindow();
  return WaitForActive(window);
}

}  // namespace

class TestHall : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    SetScreens({kConsole, kProjector});
    CHECKED(StartVote());
    Form1->setGeometry(100, 80, 700, 450);
    QVERIFY(WaitForActive(Form1));
    QTRY_COMPARE(Form1->geometry(), QRect(100, 80, 700, 450));
  }
  void cleanup() { StopVote(); }

  void theProjectorShowsWhatTheConsoleCounts_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("end");
    QTest::newRow("F11, F11") << int(Qt::Key_F11) << int(Qt::NoModifier) << int(Qt::Key_F11);
    QTest::newRow("F11, Esc") << int(Qt::Key_F11) << int(Qt::NoModifier) << int(Qt::Key_Escape);
    QTest::newRow("F5, Esc") << int(Qt::Key_F5) << int(Qt::NoModifier) << int(Qt::Key_Escape);
    QTest::newRow("Shift+F5, F11") << int(Qt::Key_F5) << int(Qt::ShiftModifier) << int(Qt::Key_F11);
  }
  void theProjectorShowsWhatTheConsoleCounts() {
    QFETCH(int, start);
    QFETCH(int, modifiers);
    QFETCH(int, end);
    const QRect console = Form1->geometry();
    QSignalSpy changes(Form1, &TForm1::PresentationChanged);
    QTest::keyClick(Form1, Qt::Key(start), Qt::KeyboardModifiers(modifiers));
    QVERIFY(Form1->PresentingApart());
    QVERIFY(PresentedOn("projector", console));
    QCOMPARE(changes, QList<QVariantList>{{true}});
    // F5 again (a remote's key pressed twice) keeps it.
    QTest::keyClick(Form1, Qt::Key_F5);
    QVERIFY(Form1->PresentingApart());

    // Votes, a take-back, a correction and the settings all show there at once.
    QTest::keyClick(Form1, Qt::Key_2);
    QTest::keyClick(Form1, Qt::Key_2);
    QTest::keyClick(Form1, Qt::Key_1);
    QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Votes(2), 2);
    QVERIFY(ProjectorFollows());
    {
      ModalAnswer answer([](QWidget*) {
        Form3->Edit1->SetText("40");
        Form3->BitBtn1->click();
      });
      QTest::keyClick(Form1, Qt::Key_1, Qt::ControlModifier);
      QVERIFY(answer.opened);
    }
    QCOMPARE(Form4->Chart1->SeriesList().front()->Value(0), 40.0);
    Form2->Edit1->SetText("Вопрос дня?");
    QVERIFY(ProjectorFollows());
    QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);  // a third answer
    QTest::mouseClick(Form2->CheckBox2, Qt::LeftButton);     // the legend off
    QVERIFY(ProjectorFollows());
    QCOMPARE(Form4->Chart1->SeriesList().front()->Count(), 3);
    QVERIFY(Activate(Form1));
    if (!qEnvironmentVariableIsEmpty("VOTE_SHOTS"))
      Form4->grab().save(qEnvironmentVariable("VOTE_SHOTS") + "/projector.png");

    QTest::keyClick(Form1, Qt::Key(end));
    QVERIFY(!Form1->Presenting());
    QTRY_VERIFY(!Form4->isVisible());
    QCOMPARE(Form1->geometry(), console);
    QCOMPARE(changes, (QList<QVariantList>{{true}, {false}}));
  }

  // Of three screens the one listed last other than the console's is taken; a screen that
  // mirrors the console's (the same place) is never taken.
  void theScreenTakenOfSeveral_data() {
    QTest::addColumn<QJsonArray>("screens");
    QTest::addColumn<QString>("taken");
    QJsonObject mirror = kConsole;
    mirror["name"] = "mirror";
    QTest::newRow("console, projector, monitor")
        << QJsonArray{kConsole, kProjector, kMonitor} << "monitor";
    QTest::newRow("console, projector, mirror")
        << QJsonArray{kConsole, kProjector, mirror} << "projector";
  }
  void theScreenTakenOfSeveral() {
    QFETCH(QJsonArray, screens);
    QFETCH(QString, taken);
    SetScreens(screens);
    QTRY_COMPARE(QGuiApplication::screens().size(), screens.size());
    QTest::keyClick(Form1, Qt::Key_F11);
    QVERIFY(PresentedOn(taken, Form1->geometry()));
    QTest::keyClick(Form1, Qt::Key_Escape);
  }

  // A presenter's remote: B and "." (and their places on a Russian layout) black the projector
  // out and back while counting goes on; its page and arrow keys change nothing.
  void aRemoteBlanksAndItsOtherKeysChangeNothing_data() {
    QTest::addColumn<bool>("apart");
    QTest::newRow("on the projector") << true;
    QTest::newRow("on the one screen") << false;
  }
  void aRemoteBlanksAndItsOtherKeysChangeNothing() {
    QFETCH(bool, apart);
    if (!apart) SetScreens({kConsole});
    QTRY_COMPARE(QGuiApplication::screens().size(), apart ? 2 : 1);
    QTest::keyClick(Form1, Qt::Key_2);
    QTest::keyClick(Form1, Qt::Key_F5);
    QCOMPARE(Form1->PresentingApart(), apart);
    QWidget* shown = apart ? static_cast<QWidget*>(Form4) : Form1;
    QTRY_VERIFY(shown->isFullScreen());
    auto black = [shown] {
      const QImage picture = shown->grab().toImage();
      return picture.pixelColor(picture.width() / 2, picture.height() / 2) == QColor(Qt::black) &&
             picture.pixelColor(5, 5) == QColor(Qt::black);
    };
    for (int key : {int(Qt::Key_B), int(Qt::Key_Period), 0x0418, 0x042E}) {
      QVERIFY(!Form1->Blanked());
      Type(key);
      QVERIFY(Form1->Blanked());
      QVERIFY(black());
      QTest::keyClick(Form1, Qt::Key_2);  // counted blind
      Type(key);
      QVERIFY(!Form1->Blanked());
      QVERIFY(!black());
    }
    QCOMPARE(Votes(2), 5);
    const QList<int> before = Counts();
    for (int key : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                    Qt::Key_Down}) {
      ModalAnswer none([](QWidget* modal) { modal->close(); });
      QTest::keyClick(Form1, Qt::Key(key));
      QVERIFY(testwait::Settle());
      QVERIFY(!none.opened);
      QVERIFY(Form1->Presenting());
      QVERIFY(Form1->isVisible());
    }
    QCOMPARE(Counts(), before);
    QTest::keyClick(Form1, Qt::Key_B);
    QTest::keyClick(Form1, Qt::Key_Escape);
    QVERIFY(!Form1->Presenting());
    QVERIFY(!Form1->Blanked());
    QTest::keyClick(Form1, Qt::Key_F11);
    QVERIFY(!Form1->Blanked());  // a new presentation starts shown
    QVERIFY(!black());
    QTest::keyClick(Form1, Qt::Key_F11);
    // Outside the presentation B and "." do nothing.
    QTest::keyClick(Form1, Qt::Key_B);
    QVERIFY(!Form1->Blanked());
    QCOMPARE(Counts(), before);
  }

  // The projector pulled out and plugged in again, 50 times, and the console's own screen taken
  // away: the presentation waits hidden while no other screen is there and comes back on the
  // projector full screen; no count is lost and every window stays on a screen that exists.
  void theProjectorPluggedAndUnplugged() {
    ScreenReader reader;
    const QRect console = Form1->geometry();
    QTest::keyClick(Form1, Qt::Key_F11);
    QVERIFY(PresentedOn("projector", console));
    for (int round = 1; round <= 50; ++round) {
      reader.Clear();
      SetScreens({kConsole});
      QTRY_COMPARE(Announced(reader), QStringList{"Экран показа отключён"});
      QVERIFY(!Form4->isVisible());
      QVERIFY(Form1->PresentingApart());
      QCOMPARE(Form1->screen(), Named("console"));
      QTest::keyClick(Form1, Qt::Key_2);
      SetScreens({kConsole, kProjector});
      QVERIFY(PresentedOn("projector", console));
      QTest::keyClick(Form1, Qt::Key_1);
      QVERIFY(ProjectorFollows());
      QCOMPARE(Announced(reader),
               (QStringList{"Экран показа отключён", "Да: " + QString::number(round),
                            "Показ на экране projector", "Нет: " + QString::number(round)}));
    }
    QCOMPARE(Votes(1), 50);
    QCOMPARE(Votes(2), 50);
    // The console's screen gone: the tally window goes to the one left and the presentation waits.
    SetScreens({kProjector});
    QTRY_COMPARE(Form1->screen(), Named("projector"));
    QTRY_VERIFY(!Form4->isVisible());
    SetScreens({kProjector, kConsole});
    QTRY_VERIFY(Form4->isVisible());
    QVERIFY(Form4->screen() != Form1->screen());
    QTRY_COMPARE(Form4->geometry(), Form4->screen()->geometry());
    QTest::keyClick(Form1, Qt::Key_Escape);
    QVERIFY(!Form4->isVisible());
    QVERIFY(!Form1->Presenting());
  }
};

QTEST_MAIN(TestHall)
#include "tst_hall.moc"
