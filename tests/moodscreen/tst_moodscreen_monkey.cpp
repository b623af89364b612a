// A long seeded stream of random user actions on the reaction display: clicks anywhere on both
// windows (the picture button, the X button, markers, bars), keys, typed and pasted counts,
// resizes of both windows from 1 x 1 to 4000 x 3000, and system closes. After every action each
// band holds the markers its count asks for wherever they fit and never more, no two footprints
// touch but as the scatter lets them, the bars match the counts (all reckoned here from the rules,
// not by the product's own functions), and no action stalls (see SlowActions). X and a close of the
// entry screen must end the program; it is then started again.
#include <QMessageBox>
#include <algorithm>
#include <climits>
#include <cmath>

#include "checked.h"
#include "monkey.h"

#include "Unit1.h"
#include "Unit2.h"
#include "random.h"
#include "sysutils.h"

using namespace moodscreen;
using namespace monkey;

namespace {

// The scene reads the footprint size from the top template while it scatters and resizes the
// templates afterwards, and it keeps its markers from one scatter to the next, moving them: this
// notes what the latest scatter saw, at each number it draws. A band holds markers only after it
// drew their places, and every band is scattered again in each arrangement, so the note is the
// arrangement's that placed every marker there is.
struct ScatterWatch {
  QSize footprint, window;
  bool valid = false;

  void Drawn() {
    if (!Form2) return;
    footprint = Form2->Image2->size();
    window = Form2->size();
    valid = true;
  }
};

// Counts as an operator may type them: padded by blanks and control characters, signed, in
// decimal or one of the hex forms, around the cap of 40 and the 32-bit limits.
QString CountText(Rng& rng) {
  static const std::vector<QString> pads = {
      "", "", " ", "  ", "\t", "\r", QString(QChar(1)), QString(QChar(0x1F)), QString(QChar(0x7F))};
  static const std::vector<QString> signs = {"", "", "", "-", "+", "--", "+-"};
  static const std::vector<QString> radixes = {"", "", "", "$", "0x", "0X", "x", "X", "$$"};
  static const std::vector<QString> limits = {"40",
                                              "41",
                                              "39",
                                              "0",
                                              "-0",
                                              "-1",
                                              "2147483647",
                                              "2147483648",
                                              "-2147483648",
                                              "-2147483649",
                                              "$7FFFFFFF",
                                              "$80000000",
                                              "$FFFFFFFF",
                                              "-$FFFFFFFF",
                                              "$100000000",
                                              "0x00000028",
                                              "4294967296",
                                              "00000000000000000040",
                                              "$0000000000000000028"};
  switch (rng.Below(7)) {
    case 0: return RandomText(rng);
    case 1: return rng.Pick(pads) + rng.Pick(signs) + rng.Pick(limits) + rng.Pick(pads);
    case 2:
    case 3:
    case 4: return QString::number(rng.Between(-5, 45));
    default: {
      const QString radix = rng.Pick(radixes);
      const QString digits = radix.isEmpty() ? QStringLiteral("0123456789")
                                             : QStringLiteral("0123456789abcdefABCDEFg");
      QString text = rng.Pick(pads) + rng.Pick(signs) + radix;
      const int length = rng.Chance(0.7) ? rng.Between(1, 2) : rng.Between(0, 12);
      for (int i = 0; i < length; ++i) text += digits[rng.Below(int(digits.size()))];
      return text + rng.Pick(pads);
    }
  }
}

struct BandModel {
  const char* name;
  int minX, maxX, minY, maxY;  // where a footprint's top-left corner may lie, inclusive
};

// The three bands of a W x H scene for footprints of w x h.
std::array<BandModel, 3> Bands(int W, int H, int w, int h) {
  const int t = H / 3;
  return {BandModel{"top", 0, W - w, 0, t - h}, BandModel{"middle", 1, W - w, t + 10, 2 * t - h},
          BandModel{"bottom", 1, W - w, 2 * t + 10, 3 * t - 10 - h}};
}

// Whether a further footprint of w x h would pass against `placed`: it may not start at (0, 0)
// (what an unused slot rejects) nor within the zone that a placed footprint rejects.
bool HasRoom(const BandModel& band, const std::vector<QPoint>& placed, int w, int h) {
  std::vector<std::pair<qint64, qint64>> rejected;
  for (qint64 y = band.minY; y <= band.maxY; ++y) {
    rejected.clear();
    if (y == 0) rejected.emplace_back(0, 0);
    for (const QPoint& p : placed) {
      const qint64 dy = y - p.y();
      if (dy >= 0 && dy <= h)
        rejected.emplace_back(p.x() - qint64{w}, p.x() + qint64{w});
      else if (dy < 0 && dy >= -h)
        rejected.emplace_back(p.x() - qint64{w}, p.x() + qint64{w} - 1);
    }
    std::sort(rejected.begin(), rejected.end());
    qint64 next = band.minX;
    for (const auto& [lo, hi] : rejected) {
      if (lo > next) break;
      next = std::max(next, hi + 1);
    }
    if (next <= band.maxX) return true;
  }
  return false;
}

// A band's share of the counts in percent, and a bar's width for it in a window W wide, as the
// scene reckons them: share = count / (total / 100) with the total summed exactly (0 when the
// total is 0); width = W / 100 x share rounded to the nearest integer, a tie to the even one.
int ExpectedBarWidth(int W, int count, const int (&counts)[3]) {
  const qint64 total = qint64{counts[0]} + counts[1] + counts[2];
  const double share = total == 0 ? 0.0 : count / (double(total) / 100.0);
  const double width = W / 100.0 * share;
  if (std::isnan(width)) return 0;
  const double below = std::floor(width), rest = width - below;
  double rounded = rest > 0.5                   ? below + 1
                   : rest < 0.5                 ? below
                   : std::fmod(below, 2.0) == 0 ? below
                                                : below + 1;
  return int(std::clamp(rounded, double(INT_MIN), double(INT_MAX)));
}

// Whether footprint `later` (w x h, top-left corner) may stand where it does beside `earlier`:
// they may touch only where the later lies directly to the right of the earlier with its top
// higher (the corner contact included); any other contact, and any shared pixel, is rejected.
bool MayStandBeside(QPoint earlier, QPoint later, int w, int h) {
  const qint64 dx = qint64{later.x()} - earlier.x(), dy = qint64{later.y()} - earlier.y();
  const bool contact = dx >= -w && dx <= w && dy >= -h && dy <= h;  // closed rectangles meet
  return !contact || (dx == w && dy >= -h && dy <= -1);
}

void StartMoodscreen(ScatterWatch& watch) {
  QuietOffscreenWarnings();
  Application.Initialize();
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
  watch.valid = false;
  Form1->Show();
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void StopMoodscreen() {
  Application.DestroyForms();
  QVERIFY(!Form1 && !Form2);
  QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a window outlived the program's forms");
}

// Runs `action` inside the message loop, as the running program would; true when the loop then
// ended by itself and took the windows with it.
bool EndsTheProgram(const std::function<void()>& action) {
  QObject context;
  QTimer::singleShot(0, &context, action);
  // Only if it did not: a loop that has not ended after 10 s hangs. Less than that is a loaded
  // machine (the sanitizer suite runs every test at once), not a program that failed to end.
  QTimer::singleShot(10000, &context, [] { QCoreApplication::exit(1); });
  const int code = Application.Run();
  return code == 0 && !Form1 && !Form2;
}

}  // namespace

class TestMoodscreenMonkey : public QObject {
  Q_OBJECT
 private slots:
  void init() { StartMoodscreen(watch_); }
  void cleanup() {
    if (Form1) StopMoodscreen();
  }

  void randomActionsKeepTheSceneWhole() {
    const quint32 seed = Seed();
    const int actions = Actions();
    Rng rng(seed);
    // The scatter draws from its own stream of the same seed, so a failure replays exactly.
    std::mt19937 scatter(seed);
    SetRandomSource([this, &scatter](int n) {
      watch_.Drawn();
      return std::uniform_int_distribution<int>(0, n - 1)(scatter);
    });
    struct Restore {
      ~Restore() { SetRandomSource({}); }
    } restore;
    int errorBoxes = 0, restarts = 0;
    ModalAnswerer answerer([&](QWidget* modal) {
      // Nothing of this program is modal: only the layer's error box can be.
      if (auto* box = qobject_cast<QMessageBox*>(modal);
          box && box->icon() == QMessageBox::Critical)
        ++errorBoxes;
      modal->close();
    });
    SlowActions slow;
    for (int step = 0; step < actions; ++step) {
      const QByteArray where =
          "seed " + QByteArray::number(seed) + ", action " + QByteArray::number(step);
      Outcome outcome;
      const double ms = Timed([&] { outcome = Act(rng); });
      if (qEnvironmentVariableIsSet("MONKEY_TRACE") && ms > 20)
        qInfo("action %d kind %d: %.1f ms; entry %dx%d, scene %dx%d %s; counts %d %d %d", step,
              outcome.kind, ms, Form1 ? Form1->width() : 0, Form1 ? Form1->height() : 0,
              Form2 ? Form2->width() : 0, Form2 ? Form2->height() : 0,
              Form2 && Form2->isVisible() ? "shown" : "hidden", Form2 ? Form2->LikedCount : 0,
              Form2 ? Form2->IndifferentCount : 0, Form2 ? Form2->DislikedCount : 0);
      slow.Note(step, ms);
      if (outcome.ending) {
        QVERIFY2(outcome.ended, where + ": the program did not end");
        QVERIFY2(QApplication::topLevelWidgets().isEmpty(),
                 where + ": a window outlived the program");
        CHECKED(StartMoodscreen(watch_));
        ++restarts;
      }
      if (outcome.pressed) CheckPress(where);
      if (outcome.closedScene)
        QVERIFY2(!Form2->isVisible(), where + ": a close did not hide the scene");
      CheckScene(where);
      if (QTest::currentTestFailed()) return;
      QVERIFY2(errorBoxes == 0, where + ": an error box was shown");
    }
    qInfo("%d actions with seed %u; %d restarts; slowest action %.1f ms (action %d)", actions, seed,
          restarts, slow.slowest, slow.slowestAt);
    if (slow.count > 0) qWarning("%s", qPrintable(slow.Report(seed)));
    QVERIFY2(slow.Acceptable(), qPrintable(slow.Report(seed)));
  }

 private:
  ScatterWatch watch_;

  struct Outcome {
    int kind = -1;
    bool pressed = false;  // the picture button was clicked
    bool ending = false;   // the action should have ended the program
    bool ended = false;
    bool closedScene = false;
  };

  // The picture button hands the capped counts over and shows the scene.
  static void CheckPress(const QByteArray& where) {
    QVERIFY2(Form2->isVisible() && Form1->SceneShown == 1, where + ": the scene was not shown");
    auto count = [](const TEdit* box) {
      return std::min(TextToInt(TrimControls(box->Text()), 0), 40);
    };
    QVERIFY2(Form2->LikedCount == count(Form1->Edit1) &&
                 Form2->IndifferentCount == count(Form1->Edit2) &&
                 Form2->DislikedCount == count(Form1->Edit3),
             where + ": counts not handed over");
  }

  void CheckScene(const QByteArray& where) {
    QVERIFY2(Form1 && Form2 && Form1->isVisible(), where + ": the entry screen is gone");
    // Laid out for the size of the latest arrangement, read back from the X button's corner.
    const TSpeedButton* x = Form2->SpeedButton1;
    const int W = x->x() + x->width(), H = x->y() + x->height();
    if (Form2->isVisible())
      QVERIFY2(QSize(W, H) == Form2->size(),
               where + ": the shown scene is not arranged for its size");
    const int counts[] = {Form2->LikedCount, Form2->IndifferentCount, Form2->DislikedCount};
    const TShape* bars[] = {Form2->Shape1, Form2->Shape2, Form2->Shape3};
    for (int i = 0; i < 3; ++i) {
      QVERIFY2(counts[i] <= 40, where + ": a count above 40");
      if (Form1->SceneShown == 0)
        continue;  // the bars keep their definition until the first showing
      const int width = ExpectedBarWidth(W, counts[i], counts);
      QVERIFY2(bars[i]->Width() == width, where + ": bar " + QByteArray::number(i + 1) + " is " +
                                              QByteArray::number(bars[i]->Width()) + " wide, not " +
                                              QByteArray::number(width));
    }

    const TMarks* marks[] = {&Form2->TopMarks, &Form2->MiddleMarks, &Form2->BottomMarks};
    const auto bands = Bands(watch_.window.width(), watch_.window.height(),
                             watch_.footprint.width(), watch_.footprint.height());
    int total = 0;
    for (int b = 0; b < 3; ++b) {
      const QByteArray band = where + ", " + bands[b].name + " band";
      int n = 0;
      while (n < kMaxMarks && (*marks[b])[n + 1]) ++n;
      for (int k = n + 1; k <= kMaxMarks; ++k)
        QVERIFY2(!(*marks[b])[k],
                 band + ": entry " + QByteArray::number(k) + " set past an empty one");
      const int wanted = std::clamp(counts[b], 0, kMaxMarks);
      QVERIFY2(n <= wanted, band + ": " + QByteArray::number(n) + " markers for a count of " +
                                QByteArray::number(counts[b]));
      total += n;
      if (n == 0) continue;
      QVERIFY2(watch_.valid, band + ": markers without a scatter");
      const int w = watch_.footprint.width(), h = watch_.footprint.height();
      std::vector<QPoint> placed;
      for (int k = 1; k <= n; ++k) {
        const TImage* mark = (*marks[b])[k];
        const QByteArray at = band + ", marker " + QByteArray::number(k);
        QVERIFY2(mark->parentWidget() == Form2 && mark->isVisibleTo(Form2),
                 at + ": not shown on the scene");
        const QPoint p = mark->pos();
        QVERIFY2(p.x() >= bands[b].minX && p.x() <= bands[b].maxX && p.y() >= bands[b].minY &&
                     p.y() <= bands[b].maxY,
                 at + " lies outside the band");
        if (b == 0)
          QVERIFY2(mark->size() == watch_.footprint && p != QPoint(0, 0), at + ": size or corner");
        for (size_t j = 0; j < placed.size(); ++j)
          QVERIFY2(MayStandBeside(placed[j], p, w, h), at + " touches marker " +
                                                           QByteArray::number(qsizetype(j) + 1) +
                                                           " where none may");
        placed.push_back(p);
      }
      if (n < wanted)
        QVERIFY2(!HasRoom(bands[b], placed, w, h), band + ": room left for more markers");
    }
    // The templates and the definition's controls besides; nothing of an earlier scatter lingers.
    const int images = int(Form2->findChildren<TImage*>(Qt::FindDirectChildrenOnly).size());
    QVERIFY2(images == 4 + total,
             where + ": " + QByteArray::number(images - 4 - total) + " stray pictures");
  }

  static QPoint PointIn(Rng& rng, const QRect& rect) {
    return QPoint(rect.x() + rng.Below(std::max(1, rect.width())),
                  rect.y() + rng.Below(std::max(1, rect.height())));
  }

  // A press and a release as the windowing system delivers them, so the child under the
  // pointer takes them (a marker over the X button catches its clicks).
  static void Click(QWidget* window, Qt::MouseButton button, QPoint press, QPoint release,
                    bool move) {
    QWindow* handle = window->windowHandle();
    QTest::mousePress(handle, button, {}, press);
    if (move) QTest::mouseMove(handle, (press + release) / 2);
    QTest::mouseRelease(handle, button, {}, release);
  }

  static bool ClicksButton(const QWidget* window, const QWidget* button, Qt::MouseButton mouse,
                           QPoint press, QPoint release) {
    return window->isVisible() && mouse == Qt::LeftButton && window->childAt(press) == button &&
           button->geometry().contains(release);
  }

  // Clicks, and when it lands on the X button does so inside the message loop.
  static void ClickAndSee(Outcome& outcome, QWidget* window, Qt::MouseButton button, QPoint press,
                          QPoint release, bool move) {
    // QTest takes a null point for the window's centre.
    if (press.isNull()) press.setY(1);
    if (release.isNull()) release.setY(1);
    if (window == Form2 && ClicksButton(Form2, Form2->SpeedButton1, button, press, release)) {
      outcome.ending = true;
      outcome.ended = EndsTheProgram([=] { Click(window, button, press, release, move); });
      return;
    }
    outcome.pressed =
        window == Form1 && ClicksButton(Form1, Form1->SpeedButton1, button, press, release);
    Click(window, button, press, release, move);
  }

  static Outcome Act(Rng& rng) {
    Outcome outcome;
    // A box's context menu stays open after the click that opened it: the next action picks an
    // entry or closes it.
    if (QWidget* popup = QApplication::activePopupWidget()) {
      outcome.kind = 20;
      for (int i = rng.Below(8); i > 0; --i) QTest::keyClick(popup, Qt::Key_Down);
      QTest::keyClick(popup, rng.Chance(0.5) ? Qt::Key_Return : Qt::Key_Escape);
      return outcome;
    }
    const int kind = outcome.kind = rng.Below(20);
    const bool sceneShown = Form2->isVisible();
    switch (kind) {
      case 0:
      case 1:
      case 2:
      case 3: {  // anywhere on either window, any button
        QWidget* window = sceneShown && rng.Chance(0.7) ? static_cast<QWidget*>(Form2) : Form1;
        const Qt::MouseButton button = rng.Chance(0.7)   ? Qt::LeftButton
                                       : rng.Chance(0.5) ? Qt::RightButton
                                                         : Qt::MiddleButton;
        const QPoint press = RandomPoint(rng, window);
        const QPoint release = rng.Chance(0.8) ? press : RandomPoint(rng, window);
        ClickAndSee(outcome, window, button, press, release, rng.Chance(0.2));
        break;
      }
      case 4:
      case 5:
      case 6: {  // the picture button
        const QRect rect = Form1->SpeedButton1->geometry().intersected(Form1->rect());
        if (rect.isEmpty()) break;
        const QPoint at = PointIn(rng, rect);
        ClickAndSee(outcome, Form1, Qt::LeftButton, at, at, false);
        break;
      }
      case 7: {  // something on the scene: a marker, a bar, a strip, now and then the X
        if (!sceneShown) break;
        std::vector<QWidget*> targets = {Form2->Shape1, Form2->Shape2, Form2->Shape3,
                                         Form2->Bevel1, Form2->Bevel2, Form2->Bevel3};
        for (const TMarks* marks : {&Form2->TopMarks, &Form2->MiddleMarks, &Form2->BottomMarks})
          for (int k = 1; k <= kMaxMarks && (*marks)[k]; ++k) targets.push_back((*marks)[k]);
        // Not `targets = {...}`: GCC 14 under the sanitizers warns (-Warray-bounds) that copying a
        // one-element list reads past it.
        if (rng.Chance(0.05)) targets.assign(1, Form2->SpeedButton1);
        const QRect rect = rng.Pick(targets)->geometry().intersected(Form2->rect());
        if (rect.isEmpty()) break;
        const QPoint at = PointIn(rng, rect);
        ClickAndSee(outcome, Form2, Qt::LeftButton, at, at, false);
        break;
      }
      case 8:
      case 9:
      case 10: {  // keys: Tab between the boxes, digits, editing keys
        static const std::vector<int> keys = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Backspace,
                                              Qt::Key_Delete, Qt::Key_Left,    Qt::Key_Right,
                                              Qt::Key_Home,   Qt::Key_End,     Qt::Key_Return,
                                              Qt::Key_Escape, Qt::Key_Space,   Qt::Key_Up,
                                              Qt::Key_Down,   Qt::Key_F4,      Qt::Key_Insert};
        static const QString chars = QStringLiteral("0123456789-+$xX4a");
        QWidget* target =
            Form1->focusWidget() ? Form1->focusWidget() : static_cast<QWidget*>(Form1);
        if (sceneShown && rng.Chance(0.2)) target = Form2;
        if (rng.Chance(0.5)) {
          QTest::keyClick(target, chars[rng.Below(int(chars.size()))].toLatin1());
        } else if (rng.Chance(0.15)) {
          static const std::vector<QKeySequence::StandardKey> edits = {
              QKeySequence::SelectAll, QKeySequence::Paste, QKeySequence::Cut,
              QKeySequence::Copy,      QKeySequence::Undo,  QKeySequence::Redo};
          if (rng.Chance(0.3)) QGuiApplication::clipboard()->setText(CountText(rng));
          QTest::keySequence(target, rng.Pick(edits));
        } else {
          const Qt::KeyboardModifiers modifiers =
              rng.Chance(0.15) ? Qt::ShiftModifier : Qt::NoModifier;
          QTest::keyClick(target, Qt::Key(rng.Pick(keys)), modifiers);
        }
        break;
      }
      case 11:
      case 12:
      case 13: {  // type or paste a count into a box
        TEdit* box = std::vector<TEdit*>{Form1->Edit1, Form1->Edit2, Form1->Edit3}[rng.Below(3)];
        if (rng.Chance(0.6)) {  // most often the operator types a count afresh
          QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClick(box, Qt::Key_Delete);
        }
        TypeInto(box, CountText(rng), rng);
        break;
      }
      case 14:
      case 15: {  // resize either window, from 1 x 1 up to a large desktop
        QWidget* window = rng.Chance(0.5) ? static_cast<QWidget*>(Form2) : Form1;
        // Up to a large desktop: past that a resize costs fresh full-window buffers whose memory
        // traffic alone comes near the 100 ms.
        const bool large = rng.Chance(0.1);
        const int w = rng.Chance(0.2) ? rng.Between(1, 40) : rng.Between(1, large ? 2560 : 1920);
        const int h = rng.Chance(0.2) ? rng.Between(1, 40) : rng.Between(1, large ? 1600 : 1200);
        // As a window manager would: out of the full-screen state first, which would keep the
        // system window at the screen's size whatever the widget is told.
        if (window->isFullScreen()) window->setWindowState(Qt::WindowNoState);
        window->resize(w, h);
        break;
      }
      case 16: {  // the system's close request: it hides the scene, and ends the program on the
                  // entry screen
        if (rng.Chance(0.03)) {
          outcome.ending = true;
          outcome.ended = EndsTheProgram([] { Form1->close(); });
        } else if (sceneShown) {
          outcome.closedScene = true;
          Form2->close();
        }
        break;
      }
      default: {  // a click on a box
        TEdit* boxes[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3};
        const QRect rect = boxes[rng.Below(3)]->geometry().intersected(Form1->rect());
        if (rect.isEmpty()) break;
        const QPoint at = PointIn(rng, rect);
        ClickAndSee(outcome, Form1, rng.Chance(0.9) ? Qt::LeftButton : Qt::RightButton, at, at,
                    false);
        break;
      }
    }
    return outcome;
  }
};

QTEST_MAIN(TestMoodscreenMonkey)
#include "tst_moodscreen_monkey.moc"
