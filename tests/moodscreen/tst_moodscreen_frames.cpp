// What the reaction display draws, pixel for pixel, against the frames recorded in
// moodscreen_frames/ (see frames.h): the entry screen, and the scene at its first and a later
// showing with the scatter replaying a fixed sequence.
#include <QtTest>

#include "Unit1.h"
#include "Unit2.h"
#include "frames.h"
#include "moodscreen_fixture.h"
#include "random.h"

using namespace moodtest;

namespace {
void ShowScene(int liked, int indifferent, int disliked) {
  Type(Form1->Edit1, QString::number(liked));
  Type(Form1->Edit2, QString::number(indifferent));
  Type(Form1->Edit3, QString::number(disliked));
  QTest::mouseClick(Form1->SpeedButton1, Qt::LeftButton);
  QVERIFY(QTest::qWaitForWindowExposed(Form2));
}
}  // namespace

class TestMoodscreenFrames : public QObject {
  Q_OBJECT
 private:
  FrameBook book_{QStringLiteral(VM_TEST_DATA "/moodscreen_frames")};

 private slots:
  void init() {
    unsigned state = 12345;
    SetRandomSource([state](int n) mutable {
      state = state * 1103515245u + 12345u;
      return static_cast<int>((state >> 8) % static_cast<unsigned>(n));
    });
    CHECKED(StartMoodscreen());
  }
  void cleanup() {
    StopMoodscreen();
    SetRandomSource({});
  }

  void entryScreen() {
    CHECK_FRAME(book_, "entry", Form1);
    Type(Form1->Edit1, QStringLiteral("12"));
    CHECK_FRAME(book_, "entry-typed", Form1);
  }

  void sceneShowings() {
    CHECKED(ShowScene(40, 40, 40));
    CHECK_FRAME(book_, "scene-40-40-40", Form2);
    CHECKED(ShowScene(40, 20, 5));
    CHECK_FRAME(book_, "scene-40-20-5", Form2);
    CHECKED(ShowScene(0, 0, 0));
    CHECK_FRAME(book_, "scene-empty", Form2);
  }

  void sceneResized() {
    CHECKED(ShowScene(7, 30, 12));
    Form2->resize(800, 600);
    CHECK_FRAME(book_, "scene-800", Form2);
  }
};

QTEST_MAIN(TestMoodscreenFrames)
#include "tst_moodscreen_frames.moc"
