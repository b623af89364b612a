// A long seeded stream of random user actions on the tally console: clicks anywhere (buttons,
// bars, grid cells, the colour swatch), keys, typed and pasted texts, resizes down to 1 x 1, and
// the modal dialogs answered at random. The test keeps its own model of every count (votes,
// corrections, resets, "+" zeroing a slot it brings back) and compares it after every action with
// the answer table and the chart's labels; no action may stall (see SlowActions).
#include <QAbstractScrollArea>
#include <QColorDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <array>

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
    model_ = Counts();
    ModalAnswerer answerer(
        [&](QWidget* modal) { Answer(modal, rng, restart, errorBoxes, correction_); });
    SlowActions slow;
    for (int step = 0; step < actions; ++step) {
      const QByteArray where =
          "seed " + QByteArray::number(seed) + ", action " + QByteArray::number(step);
      int kind = -1;
      correction_ = Correction();
      const double ms = Timed([&] { kind = Act(rng, model_, correction_); });
      if (qEnvironmentVariableIsSet("MONKEY_TRACE") && ms > 20)
        qInfo(
            "action %d kind %d: %.1f ms; sizes %s %s %s %s; question %d chars; window %dx%d; "
            "dialogs %d",
            step, kind, ms, qPrintable(Form2->Edit2->Text().left(12)),
            qPrintable(Form2->Edit3->Text().left(12)), qPrintable(Form2->Edit4->Text().left(12)),
            qPrintable(Form2->Edit5->Text().left(12)), int(Form2->Edit1->Text().size()),
            Form1->width(), Form1->height(), answerer.answered);
      slow.Note(step, ms);
      if (restart) {  // Yes in the close confirmation ended the program: start it again
        QVERIFY2(!Form1->isVisible(), where);
        CHECKED(StopVote());
        CHECKED(StartVote());
        restart = false;
        model_ = Counts();
      }
      Follow(where);
      CheckModel(where);
      CheckCounts(where);
      if (QTest::currentTestFailed()) return;
      QVERIFY2(errorBoxes == 0, where + ": an error box was shown");
    }
    qInfo("%d actions with seed %u; %d dialogs answered; slowest action %.1f ms (action %d)",
          actions, seed, answerer.answered, slow.slowest, slow.slowestAt);
    if (slow.count > 0) qWarning("%s", qPrintable(slow.Report(seed)));
    QVERIFY2(slow.Acceptable(), qPrintable(slow.Report(seed)));
  }

 private:
  // What the test expects of the counts, kept by the test alone from what it did.
  struct Counts {
    int answers = 2;
    std::array<int, 11> votes{};  // slots 1 to 10
  };
  // The correction dialog as the answerer met it, and the slot the action pressed a bar of.
  struct Correction {
    int slot = 0;  // 0: no bar was pressed
    bool shown = false;
    QString shownText, typed;
    bool ok = false;
  };
  Counts model_;
  Correction correction_;

  // A correction stores its typed text's number (0 for anything else), only after OK.
  void Follow(const QByteArray& where) {
    const Correction& c = correction_;
    QVERIFY2(c.shown == (c.slot > 0),
             where + (c.shown ? ": a correction dialog without a bar pressed"
                              : ": a pressed bar opened no correction dialog"));
    if (!c.shown) return;
    QVERIFY2(c.shownText == QString::number(model_.votes[size_t(c.slot)]),
             where + ": the correction dialog showed " + c.shownText.toUtf8());
    if (c.ok) model_.votes[size_t(c.slot)] = TextToInt(c.typed, 0);
  }

  void CheckCounts(const QByteArray& where) {
    QVERIFY2(AnswerCount() == model_.answers, where + ": " + QByteArray::number(AnswerCount()) +
                                                  " answers, not " +
                                                  QByteArray::number(model_.answers));
    for (int i = 1; i <= 10; ++i)
      QVERIFY2(Form1->Answers[i].Votes == model_.votes[size_t(i)],
               where + ": slot " + QByteArray::number(i) + " holds " +
                   QByteArray::number(Form1->Answers[i].Votes) + ", not " +
                   QByteArray::number(model_.votes[size_t(i)]));
    const TBarSeries* series = Form1->Chart1->SeriesList().front();
    const bool withValue = Form2->CheckBox1->Checked();
    for (int i = 1; i <= std::min(model_.answers, series->Count()); ++i) {
      const int votes = model_.votes[size_t(i)];
      const QByteArray bar = where + ": bar " + QByteArray::number(i);
      QVERIFY2(series->Value(i - 1) == votes,
               bar + " stands for " + QByteArray::number(series->Value(i - 1)));
      const QString label =
          Form1->Answers[i].Caption + (withValue ? ": " + QString::number(votes) : QString());
      QVERIFY2(series->Label(i - 1) == label,
               bar + " is labelled " + series->Label(i - 1).left(40).toUtf8());
      // Without a label the mark shows the count itself, in groups of digits.
      QString drawn = series->MarkText(i - 1);
      if (label.isEmpty()) drawn.remove(QRegularExpression(QStringLiteral("[^-0-9]")));
      QVERIFY2(drawn == (label.isEmpty() ? QString::number(votes) : label),
               bar + "'s mark reads " + series->MarkText(i - 1).left(40).toUtf8());
    }
  }

  static void CheckModel(const QByteArray& where) {
    const int n = AnswerCount();
    QVERIFY2(n >= 1 && n <= 10, where + ": answer count " + QByteArray::number(n));
    const auto& list = Form1->Chart1->SeriesList();
    QVERIFY2(list.size() == 1, where + ": series on the chart: " + QByteArray::number(list.size()));
    QVERIFY2(list.front()->Count() == n,
             where + ": points " + QByteArray::number(list.front()->Count()));
    QVERIFY2(Form1->Chart1->findChildren<TBarSeries*>().size() == 1,
             where + ": a released series lingers");
    for (int i = 1; i <= 10; ++i) {
      QVERIFY2(Form1->AnswerButtons[i]->isVisibleTo(Form1) == (i <= n),
               where + ": button " + QByteArray::number(i));
      if (i <= n)
        QVERIFY2(Form1->Answers[i].Caption == Trim(Form2->StringGrid1->Cell(0, i)),
                 where + ": caption copy");
    }
  }

  static void Answer(QWidget* modal, Rng& rng, bool& restart, int& errorBoxes,
                     Correction& correction) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (box->icon() == QMessageBox::Critical) {
        ++errorBoxes;
        box->accept();
        return;
      }
      const bool yes = rng.Chance(0.02);
      if (yes) restart = true;
      if (yes)
        ClickMessageButton(modal, "&Yes");
      else if (rng.Chance(0.5))
        ClickMessageButton(modal, "&No");
      else
        QTest::keyClick(modal, Qt::Key_Escape);
    } else if (auto* colours = qobject_cast<QColorDialog*>(modal)) {
      if (rng.Chance(0.6)) {
        colours->setCurrentColor(QColor::fromRgb(quint32(rng.Below(1 << 24))));
        colours->accept();
      } else {
        colours->reject();
      }
    } else if (modal == Form3) {
      correction.shown = true;
      correction.shownText = Form3->Edit1->text();
      correction.typed = RandomText(rng);
      Form3->Edit1->setText(correction.typed);
      correction.ok = rng.Chance(0.6);
      if (correction.ok)
        QTest::mouseClick(Form3->BitBtn1, Qt::LeftButton);
      else
        Form3->close();
    } else {
      modal->close();
    }
  }

  static QWidget* GridSurface() {
    return static_cast<QAbstractScrollArea*>(Form2->StringGrid1)->viewport();
  }

  // A click counts where it lands inside the button: not on one squeezed to nothing.
  static bool Clickable(const QWidget* button) { return !button->rect().isEmpty(); }

  static int Act(Rng& rng, Counts& model, Correction& correction) {
    const int kind = rng.Below(16);
    switch (kind) {
      case 0:
      case 1:
      case 2: {  // vote
        const int i = rng.Between(1, AnswerCount());
        if (Clickable(Form1->AnswerButtons[i]) && model.votes[size_t(i)] != INT_MAX)
          ++model.votes[size_t(i)];
        QTest::mouseClick(Form1->AnswerButtons[i], Qt::LeftButton);
        break;
      }
      case 3: {  // anywhere on the chart, any button: bars open the correction dialog
        const Qt::MouseButton button = rng.Pick(
            std::vector<Qt::MouseButton>{Qt::LeftButton, Qt::RightButton, Qt::MiddleButton});
        const QPoint at = RandomPoint(rng, Form1->Chart1);
        correction.slot = Form1->Chart1->BarAt(at) + 1;  // which bar is under the pointer
        QTest::mousePress(Form1->Chart1, button, {}, at);
        if (rng.Chance(0.3)) QTest::mouseMove(Form1->Chart1, RandomPoint(rng, Form1->Chart1));
        QTest::mouseRelease(Form1->Chart1, button, {}, RandomPoint(rng, Form1->Chart1));
        break;
      }
      case 4: {  // a bar itself
        const auto bars = Form1->Chart1->CurrentLayout().bars;
        if (bars.empty()) break;
        const QRect front = bars[size_t(rng.Below(int(bars.size())))].front;
        if (front.isEmpty()) break;
        correction.slot = Form1->Chart1->BarAt(front.center()) + 1;
        QTest::mouseClick(Form1->Chart1, Qt::LeftButton, {}, front.center());
        break;
      }
      case 5: {  // the settings buttons
        TSpeedButton* buttons[] = {Form2->SpeedButton1, Form2->SpeedButton2, Form2->SpeedButton4,
                                   Form2->SpeedButton3, Form1->SpeedButton3};
        TSpeedButton* button = buttons[rng.Below(5)];
        if (Clickable(button) && button == Form2->SpeedButton1 && model.answers < 10)
          model.votes[size_t(++model.answers)] = 0;  // "+" brings a slot back at 0
        if (Clickable(button) && button == Form2->SpeedButton2)
          model.answers = std::max(1, model.answers - 1);
        if (Clickable(button) && button == Form2->SpeedButton4) model.votes.fill(0);  // the reset
        QTest::mouseClick(button, Qt::LeftButton);
        break;
      }
      case 6: {  // check boxes
        QTest::mouseClick(rng.Chance(0.5) ? Form2->CheckBox1 : Form2->CheckBox2, Qt::LeftButton);
        break;
      }
      case 7:
      case 8: {  // the grid: a click on a cell or anywhere
        const TStringGrid* grid = Form2->StringGrid1;
        QPoint at = RandomPoint(rng, GridSurface());
        if (rng.Chance(0.7)) {
          const QRect cell = grid->CellRect(rng.Below(2), rng.Below(grid->RowCount() + 1));
          if (!cell.isEmpty()) at = cell.center();
        }
        QTest::mouseClick(GridSurface(), Qt::LeftButton, {}, at);
        break;
      }
      case 9:
      case 10: {  // keys in the grid or its editor
        static const std::vector<int> keys = {Qt::Key_Up,        Qt::Key_Down,     Qt::Key_Left,
                                              Qt::Key_Right,     Qt::Key_Home,     Qt::Key_End,
                                              Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_F2,
                                              Qt::Key_Return,    Qt::Key_Escape,   Qt::Key_Tab,
                                              Qt::Key_Backspace, Qt::Key_Delete,   Qt::Key_A,
                                              Qt::Key_5};
        QWidget* target = Form2->StringGrid1->EditorOpen()
                              ? static_cast<QWidget*>(Form2->StringGrid1->Editor())
                              : Form2->StringGrid1;
        const Qt::KeyboardModifiers modifiers =
            rng.Chance(0.15) ? Qt::ShiftModifier : Qt::NoModifier;
        // Keys reach the window they are typed into only while it is the active one; otherwise
        // the tally window's digits would count the digit as a vote.
        if (QApplication::activeWindow() != Form2) {
          if (!Form2->isVisible()) break;  // no key reaches a closed window
          Form2->activateWindow();
          if (!WaitForActive(Form2)) qFatal("the settings window did not become active");
        }
        QTest::keyClick(target, Qt::Key(rng.Pick(keys)), modifiers);
        break;
      }
      case 11: {  // type into the open cell editor
        if (Form2->StringGrid1->EditorOpen())
          TypeInto(Form2->StringGrid1->Editor(), RandomText(rng), rng);
        break;
      }
      case 12:
      case 13: {  // type or paste into an option edit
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
        if (rng.Chance(0.1))
          Form1->close();
        else if (rng.Chance(0.3))
          Form2->close();
        break;
      }
    }
    return kind;
  }
};

QTEST_MAIN(TestVoteMonkey)
#include "tst_vote_monkey.moc"
