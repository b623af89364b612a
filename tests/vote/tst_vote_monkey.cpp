// A long seeded stream of random user actions on the tally console: clicks anywhere (buttons,
// bars, grid cells, the colour swatch), keys, typed and pasted texts, resizes down to 1 x 1, and
// the modal dialogs answered at random. After every action the model holds together, and every
// action is handled within 100 ms.
#include <QAbstractScrollArea>
#include <QColorDialog>
#include <QMessageBox>

#include "monkey.h"
#include "vote_fixture.h"

#include "sysutils.h"

using namespace monkey;
using namespace votetest;

class TestVoteMonkey : public QObject {
  Q_OBJECT
 private slots:
  void init() { StartVote(); }
  void cleanup() { StopVote(); }

  void randomActionsKeepTheModelWhole() {
    const quint32 seed = Seed();
    const int actions = Actions();
    Rng rng(seed);
    bool restart = false;
    int errorBoxes = 0;
    ModalAnswerer answerer([&](QWidget* modal) { Answer(modal, rng, restart, errorBoxes); });
    SlowActions slow;
    for (int step = 0; step < actions; ++step) {
      const QByteArray where = "seed " + QByteArray::number(seed) + ", action " + QByteArray::number(step);
      int kind = -1;
      const double ms = Timed([&] { kind = Act(rng); });
      if (qEnvironmentVariableIsSet("MONKEY_TRACE") && ms > 20)
        qInfo("action %d kind %d: %.1f ms; sizes %s %s %s %s; question %d chars; window %dx%d; dialogs %d", step, kind, ms,
              qPrintable(Form2->Edit2->Text().left(12)), qPrintable(Form2->Edit3->Text().left(12)),
              qPrintable(Form2->Edit4->Text().left(12)), qPrintable(Form2->Edit5->Text().left(12)),
              int(Form2->Edit1->Text().size()), Form1->width(), Form1->height(), answerer.answered);
      slow.Note(step, ms);
      if (restart) {  // Yes in the close confirmation ended the program: start it again
        QVERIFY2(!Form1->isVisible(), where);
        StopVote();
        StartVote();
        restart = false;
      }
      CheckModel(where);
      if (QTest::currentTestFailed()) return;
      QVERIFY2(errorBoxes == 0, where + ": an error box was shown");
    }
    qInfo("%d actions with seed %u; %d dialogs answered; slowest action %.1f ms (action %d)",
          actions, seed, answerer.answered, slow.slowest, slow.slowestAt);
    if (slow.count > 0) qWarning("%s", qPrintable(slow.Report(seed)));
    QVERIFY2(slow.Acceptable(), qPrintable(slow.Report(seed)));
  }

 private:
  static void CheckModel(const QByteArray& where) {
    const int n = AnswerCount();
    QVERIFY2(n >= 1 && n <= 10, where + ": answer count " + QByteArray::number(n));
    const auto& list = Form1->Chart1->SeriesList();
    QVERIFY2(list.size() == 1, where + ": series on the chart: " + QByteArray::number(list.size()));
    QVERIFY2(list.front()->Count() == n, where + ": points " + QByteArray::number(list.front()->Count()));
    QVERIFY2(Form1->Chart1->findChildren<TBarSeries*>().size() == 1, where + ": a released series lingers");
    for (int i = 1; i <= 10; ++i) {
      QVERIFY2(Form1->AnswerButtons[i]->isVisibleTo(Form1) == (i <= n), where + ": button " + QByteArray::number(i));
      if (i <= n)
        QVERIFY2(Form1->Answers[i].Caption == Trim(Form2->StringGrid1->Cell(0, i)), where + ": caption copy");
    }
  }

  static void Answer(QWidget* modal, Rng& rng, bool& restart, int& errorBoxes) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (box->icon() == QMessageBox::Critical) {
        ++errorBoxes;
        box->accept();
        return;
      }
      const bool yes = rng.Chance(0.02);
      if (yes) restart = true;
      if (yes) ClickMessageButton(modal, "&Yes");
      else if (rng.Chance(0.5)) ClickMessageButton(modal, "&No");
      else QTest::keyClick(modal, Qt::Key_Escape);
    } else if (auto* colours = qobject_cast<QColorDialog*>(modal)) {
      if (rng.Chance(0.6)) {
        colours->setCurrentColor(QColor::fromRgb(quint32(rng.Below(1 << 24))));
        colours->accept();
      } else {
        colours->reject();
      }
    } else if (modal == Form3) {
      Form3->Edit1->setText(RandomText(rng));
      if (rng.Chance(0.6)) QTest::mouseClick(Form3->BitBtn1, Qt::LeftButton);
      else Form3->close();
    } else {
      modal->close();
    }
  }

  static QWidget* GridSurface() {
    return static_cast<QAbstractScrollArea*>(Form2->StringGrid1)->viewport();
  }

  static int Act(Rng& rng) {
    const int kind = rng.Below(16);
    switch (kind) {
      case 0: case 1: case 2: {  // vote
        const int i = rng.Between(1, AnswerCount());
        QTest::mouseClick(Form1->AnswerButtons[i], Qt::LeftButton);
        break;
      }
      case 3: {  // anywhere on the chart, any button: bars open the correction dialog
        const Qt::MouseButton button = rng.Pick(std::vector<Qt::MouseButton>{Qt::LeftButton, Qt::RightButton, Qt::MiddleButton});
        const QPoint at = RandomPoint(rng, Form1->Chart1);
        QTest::mousePress(Form1->Chart1, button, {}, at);
        if (rng.Chance(0.3)) QTest::mouseMove(Form1->Chart1, RandomPoint(rng, Form1->Chart1));
        QTest::mouseRelease(Form1->Chart1, button, {}, RandomPoint(rng, Form1->Chart1));
        break;
      }
      case 4: {  // a bar itself
        const auto bars = Form1->Chart1->ComputeLayout().bars;
        if (bars.empty()) break;
        const QRect front = bars[size_t(rng.Below(int(bars.size())))].front;
        if (!front.isEmpty()) QTest::mouseClick(Form1->Chart1, Qt::LeftButton, {}, front.center());
        break;
      }
      case 5: {  // the settings buttons
        TSpeedButton* buttons[] = {Form2->SpeedButton1, Form2->SpeedButton2, Form2->SpeedButton4,
                                   Form2->SpeedButton3, Form1->SpeedButton3};
        QTest::mouseClick(buttons[rng.Below(5)], Qt::LeftButton);
        break;
      }
      case 6: {  // check boxes
        QTest::mouseClick(rng.Chance(0.5) ? Form2->CheckBox1 : Form2->CheckBox2, Qt::LeftButton);
        break;
      }
      case 7: case 8: {  // the grid: a click on a cell or anywhere
        const TStringGrid* grid = Form2->StringGrid1;
        QPoint at = RandomPoint(rng, GridSurface());
        if (rng.Chance(0.7)) {
          const QRect cell = grid->CellRect(rng.Below(2), rng.Below(grid->RowCount() + 1));
          if (!cell.isEmpty()) at = cell.center();
        }
        QTest::mouseClick(GridSurface(), Qt::LeftButton, {}, at);
        break;
      }
      case 9: case 10: {  // keys in the grid or its editor
        static const std::vector<int> keys = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                                              Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown,
                                              Qt::Key_F2, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab,
                                              Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_A, Qt::Key_5};
        QWidget* target = Form2->StringGrid1->EditorOpen() ? static_cast<QWidget*>(Form2->StringGrid1->Editor())
                                                           : Form2->StringGrid1;
        const Qt::KeyboardModifiers modifiers = rng.Chance(0.15) ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(target, Qt::Key(rng.Pick(keys)), modifiers);
        break;
      }
      case 11: {  // type into the open cell editor
        if (Form2->StringGrid1->EditorOpen()) TypeInto(Form2->StringGrid1->Editor(), RandomText(rng), rng);
        break;
      }
      case 12: case 13: {  // type or paste into an option edit
        TEdit* edits[] = {Form2->Edit1, Form2->Edit2, Form2->Edit3, Form2->Edit4, Form2->Edit5};
        TypeInto(edits[rng.Below(5)], RandomText(rng), rng);
        break;
      }
      case 14: {  // resize the tally window, down to 1 x 1
        const int w = rng.Chance(0.2) ? rng.Between(1, 30) : rng.Between(1, 2000);
        const int h = rng.Chance(0.2) ? rng.Between(1, 30) : rng.Between(1, 1200);
        Form1->resize(w, h);
        break;
      }
      case 15: {  // ask to close; the answerer decides
        if (rng.Chance(0.1)) Form1->close();
        else if (rng.Chance(0.3)) Form2->close();
        break;
      }
    }
    return kind;
  }
};

QTEST_MAIN(TestVoteMonkey)
#include "tst_vote_monkey.moc"
