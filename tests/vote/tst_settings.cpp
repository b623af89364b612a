// The settings window: the answer grid with its colour cells, "+" and "-", the option edits and
// check boxes, the question's colour swatch and the reset; every change reaches the tally window.
#include <qpa/qwindowsysteminterface.h>
#include <QAbstractScrollArea>
#include <QTemporaryDir>

#include "vote_fixture.h"

#include "sysutils.h"

using namespace votetest;

namespace {
// Cell rectangles are measured on the surface that scrolls, so clicks and grabs must go to the
// viewport when the grid is a scroll area. A grid of another kind is its own surface.
QWidget* GridSurface() {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(Form2->StringGrid1)) return area->viewport();
  return Form2->StringGrid1;
}

// Clicks the middle of a cell in GridSurface's coordinates. What the click does depends on the
// current cell: a click elsewhere moves there, a click on the current cell opens its editor.
void ClickCell(int col, int row) {
  const QPoint at = Form2->StringGrid1->CellRect(col, row).center();
  QTest::mousePress(GridSurface(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(GridSurface(), Qt::LeftButton, {}, at);
}

// Opens the window the way a user does, through the tally window's button, and leaves the focus in
// the grid. A failed QVERIFY returns from this helper alone, so callers wrap it in CHECKED to
// notice the failure.
void ShowSettings() {
  QTest::mouseClick(Form1->SpeedButton3, Qt::LeftButton);
  QVERIFY(QTest::qWaitForWindowExposed(Form2));
  Form2->activateWindow();
  Form2->StringGrid1->setFocus();
}

// Renders the widget afresh and reads one pixel of the image. The point counts image pixels, which
// match widget coordinates only at a device pixel ratio of 1.
QColor PixelOf(QWidget* widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }
}  // namespace

class TestSettings : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs init and cleanup around each test function and each data row, so counts, captions
  // and colours set by one do not reach the next.
  void init() { StartVote(); }
  void cleanup() { StopVote(); }

  void startsWithTwoRowsAndHeadersOnlyOnceShown() {
    TStringGrid* grid = Form2->StringGrid1;
    // Row 0 holds the headers, so two answers make three rows and answer n sits in row n.
    QCOMPARE(grid->RowCount(), 3);
    QCOMPARE(grid->Cell(0, 1), QString("Нет"));
    QCOMPARE(grid->Cell(1, 1), QString("255"));
    QCOMPARE(grid->Cell(0, 2), QString("Да"));
    // Colour cells hold a decimal number with red in the lowest byte: 33023 is 0x0080FF, so red
    // 255, green 128, blue 0, the orange checked below.
    QCOMPARE(grid->Cell(1, 2), QString("33023"));
    QCOMPARE(grid->Cell(0, 0), QString());
    QCOMPARE(grid->Cell(1, 0), QString());
    QCOMPARE(Form2->windowTitle(), QString("Настройки"));
    QCOMPARE(Form2->size(), QSize(688, 493));
    CHECKED(ShowSettings());
    QCOMPARE(grid->Cell(0, 0), QString("Надпись на кнопке"));
    QCOMPARE(grid->Cell(1, 0), QString("Цвет графика"));
    // Colour cells show swatches, not numbers.
    const QRect red = grid->CellRect(1, 1);
    const QRect orange = grid->CellRect(1, 2);
    QCOMPARE(PixelOf(GridSurface(), red.center() + QPoint(red.width() / 4, 0)), QColor(255, 0, 0));
    QCOMPARE(PixelOf(GridSurface(), orange.center()), QColor(255, 128, 0));
  }

  void plusAndMinusChangeTheAnswers() {
    CHECKED(ShowSettings());
    QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);  // a row never used
    QCOMPARE(AnswerCount(), 3);
    QCOMPARE(Form1->AnswerButtons[3]->Caption(), QString());
    QVERIFY(Form1->AnswerButtons[3]->isVisible());
    QCOMPARE(OnlySeries()->Count(), 3);
    // Chart points count from 0 and answer slots from 1, so point 2 is slot 3. Its colour cell is
    // still empty, which gives red.
    QCOMPARE(OnlySeries()->Color(2), TColor(0x0000FF));

    // Caption and colour are written to the grid while row 3 is in use. Taking the row away and
    // bringing it back must find them again, while the votes must not come back.
    Form2->StringGrid1->SetCell(0, 3, "Может быть");
    Form2->StringGrid1->SetCell(1, 3, "16711680");
    Form1->Answers[3].Votes = 5;
    QTest::mouseClick(Form2->SpeedButton2, Qt::LeftButton);
    QCOMPARE(AnswerCount(), 2);
    QVERIFY(!Form1->AnswerButtons[3]->isVisible());
    QCOMPARE(Form1->Answers[3].Votes, 5);  // kept unseen in its slot
    QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
    QCOMPARE(Form1->AnswerButtons[3]->Caption(), QString("Может быть"));
    QCOMPARE(OnlySeries()->Color(2), TColor(0xFF0000));
    QCOMPARE(Form1->Answers[3].Votes, 0);
  }

  // With one answer left the count stays at 1, yet "-" still copies the grid to the tally window.
  // The caption set silently in between shows it, since nothing else would carry it over.
  void minusNeverRemovesTheLastAnswerButStillRefreshes() {
    QTest::mouseClick(Form2->SpeedButton2, Qt::LeftButton);
    QCOMPARE(AnswerCount(), 1);
    Form2->StringGrid1->SetCell(0, 1, "Только");  // set by program: no event of its own
    QTest::mouseClick(Form2->SpeedButton2, Qt::LeftButton);
    QCOMPARE(AnswerCount(), 1);
    QCOMPARE(Form1->AnswerButtons[1]->Caption(), QString("Только"));
    QCOMPARE(OnlySeries()->Count(), 1);
    QCOMPARE(Form1->AnswerButtons[1]->width(), 688);
  }

  void plusWithTenAnswersDoesNothing() {
    // Starting from two answers, the eighth click reaches ten and the last four must change
    // nothing.
    for (int i = 0; i < 12; ++i) QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
    QCOMPARE(AnswerCount(), 10);
    QCOMPARE(OnlySeries()->Count(), 10);
    for (int i = 1; i <= 10; ++i) QVERIFY(Form1->AnswerButtons[i]->isVisible());
  }

  // An invalid QColor stands for cancelling the dialog. Expected texts have blue in the highest
  // byte: blue 255 is 255 * 65536 = 16711680, and green 128 is 128 * 256 = 32768.
  void colourCellOpensTheDialog_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QColor>("chosen");
    QTest::addColumn<QString>("expected");
    QTest::newRow("click, OK with blue") << false << QColor(0, 0, 255) << "16711680";
    QTest::newRow("arrow key, OK with green") << true << QColor(0, 128, 0) << "32768";
    QTest::newRow("click, cancel keeps the cell") << false << QColor() << "255";
  }
  // Entering a colour cell opens the dialog, whether by mouse or by arrow key. The refresh of the
  // tally window must follow even after a cancel, when the cell keeps its number.
  void colourCellOpensTheDialog() {
    QFETCH(bool, byKey);
    QFETCH(QColor, chosen);
    QFETCH(QString, expected);
    CHECKED(ShowSettings());
    QCOMPARE(Form2->StringGrid1->Col(), 0);
    QCOMPARE(Form2->StringGrid1->Row(), 1);
    Form2->StringGrid1->SetCell(0, 1, "Нет!");  // shows whether the refresh ran
    QColor startedFrom;
    // The answer has to be armed before the click or key, because the modal dialog holds up that
    // call until it is closed.
    ModalAnswer answer(PickColor(chosen, &startedFrom));
    if (byKey)
      QTest::keyClick(Form2->StringGrid1, Qt::Key_Right);
    else
      ClickCell(1, 1);
    QVERIFY(answer.opened);
    // No colour has been chosen yet in this run, so the dialog starts from navy and not from the
    // cell's own red.
    QCOMPARE(startedFrom, ToQColor(clNavy));
    QCOMPARE(Form2->StringGrid1->Cell(1, 1), expected);
    QCOMPARE(Form2->StringGrid1->Col(), 1);
    QCOMPARE(Form2->StringGrid1->Row(), 1);
    QCOMPARE(Form1->AnswerButtons[1]->Caption(), QString("Нет!"));
    QCOMPARE(OnlySeries()->Color(0), StrToIntDef(expected, -1));
  }

  // The colour dialog at whatever size the window system imposes, down to a pixel: Qt's colour
  // picker divides by its fields' widths and fills images of their size.
  void colourDialogTakesAnyImposedSize() {
    CHECKED(ShowSettings());
    ModalAnswer answer([](QWidget* dialog) {
      for (const QSize size : {QSize(1, 1), QSize(1, 400), QSize(600, 1), QSize(2, 2)}) {
        // Reporting the size as the window system would gets past the dialog's own minimum size.
        // Synchronous delivery has the new geometry handled before the repaints below; queued,
        // they would still paint at the old size.
        QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
            dialog->windowHandle(), QRect(dialog->windowHandle()->position(), size));
        // repaint() paints at once, where update() would only schedule it and the next size could
        // arrive first.
        for (QWidget* part : dialog->findChildren<QWidget*>()) part->repaint();
      }
      static_cast<QDialog*>(dialog)->reject();
    });
    QTest::mouseClick(Form2->SpeedButton3, Qt::LeftButton);  // the question's swatch
    QVERIFY(answer.opened);
  }

  // The question's swatch and the grid's cells share one remembered colour. Green picked for the
  // question is where the cell's dialog starts, although that cell holds 33023, and cancelling
  // alters neither the cell nor the memory.
  void colourDialogStartsFromTheColourChosenLast() {
    CHECKED(ShowSettings());
    ModalAnswer first(PickColor(QColor(0, 255, 0)));
    QTest::mouseClick(Form2->SpeedButton3, Qt::LeftButton);  // the question's swatch
    QVERIFY(first.opened);
    QCOMPARE(Form2->Panel1->Color(), QColor(0, 255, 0));
    QCOMPARE(Form1->Label1->palette().color(QPalette::WindowText), QColor(0, 255, 0));

    QColor startedFrom;
    ModalAnswer second(PickColor(QColor(), &startedFrom));
    ClickCell(1, 2);
    QVERIFY(second.opened);
    QCOMPARE(startedFrom, QColor(0, 255, 0));
    QCOMPARE(Form2->StringGrid1->Cell(1, 2), QString("33023"));

    QColor thirdStart;
    ModalAnswer third(PickColor(QColor(), &thirdStart));
    QTest::mouseClick(Form2->SpeedButton3, Qt::LeftButton);
    QCOMPARE(thirdStart, QColor(0, 255, 0));  // a cancel changes nothing
    QCOMPARE(Form2->Panel1->Color(), QColor(0, 255, 0));
  }

  // Removing the row that holds the current cell pushes the cell up to row 1 in the same column.
  // That counts as entering a colour cell, so "-" itself opens the dialog, and the colour picked
  // there must land in row 1 and on the chart.
  void minusOnTheLastRowMovesIntoTheNewLastColourCell() {
    CHECKED(ShowSettings());
    // Cancelled, so this dialog only serves to get the current cell into row 2.
    ModalAnswer toLastRow(PickColor(QColor()));
    ClickCell(1, 2);
    QVERIFY(toLastRow.opened);
    QCOMPARE(Form2->StringGrid1->Row(), 2);
    ModalAnswer onMinus(PickColor(QColor(0, 0, 255)));
    QTest::mouseClick(Form2->SpeedButton2, Qt::LeftButton);
    QVERIFY(onMinus.opened);
    QCOMPARE(Form2->StringGrid1->Row(), 1);
    QCOMPARE(Form2->StringGrid1->Col(), 1);
    QCOMPARE(Form2->StringGrid1->Cell(1, 1), QString("16711680"));
    QCOMPARE(OnlySeries()->Count(), 1);
    QCOMPARE(OnlySeries()->Color(0), TColor(0xFF0000));
  }

  void typingInACaptionCellRenamesAtEveryKeystroke() {
    CHECKED(ShowSettings());
    ClickCell(0, 2);  // the current cell is (0, 1); this moves to (0, 2)
    ClickCell(0, 2);  // a click on the current cell opens the editor
    QVERIFY(Form2->StringGrid1->EditorOpen());
    // The keys go to whatever has the focus, which proves that opening the editor moved the focus
    // there.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor);
    Form2->StringGrid1->Editor()->selectAll();
    QTest::keyClick(editor, Qt::Key_O);
    QCOMPARE(Form1->AnswerButtons[2]->Caption(), QString("o"));
    QTest::keyClicks(editor, "k");
    QCOMPARE(Form2->StringGrid1->Cell(0, 2), QString("ok"));
    QCOMPARE(Form1->AnswerButtons[2]->Caption(), QString("ok"));
    // Point 1 is row 2; its label is the caption, a colon and the count.
    QCOMPARE(OnlySeries()->Label(1), QString("ok: 0"));
  }

  void colourCellEditedByHand_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("swatch");
    QTest::newRow("not a number draws red") << "abc" << QColor(255, 0, 0);
    QTest::newRow("16711680 draws blue") << "16711680" << QColor(0, 0, 255);
    QTest::newRow("empty draws red") << "" << QColor(255, 0, 0);
  }
  void colourCellEditedByHand() {
    QFETCH(QString, text);
    QFETCH(QColor, swatch);
    CHECKED(ShowSettings());
    // The first click enters the colour cell and so opens the dialog, which is cancelled to leave
    // 255 in place. Only the second click reaches the editor.
    ModalAnswer answer(PickColor(QColor()));
    ClickCell(1, 1);
    QVERIFY(answer.opened);
    ClickCell(1, 1);  // now current: opens the editor on its decimal text
    QVERIFY(Form2->StringGrid1->EditorOpen());
    QCOMPARE(Form2->StringGrid1->Editor()->text(), QString("255"));
    QLineEdit* editor = Form2->StringGrid1->Editor();
    editor->selectAll();
    // Deleting the selection first lets the empty row work too: typing an empty text sends no
    // keys, and the cell must still end up empty.
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QCOMPARE(Form2->StringGrid1->Cell(1, 1), text);
    // Checked before Return, so the chart has to follow the typing itself and not the closing of
    // the editor.
    QCOMPARE(OnlySeries()->Color(0), FromQColor(swatch));
    QTest::keyClick(editor, Qt::Key_Return);
    // The cell's own drawing is read next, so the editor has to be gone first; the wait allows its
    // closing to take some turns of the event loop.
    QTRY_VERIFY(!Form2->StringGrid1->EditorOpen());
    const QRect cell = Form2->StringGrid1->CellRect(1, 1);
    QCOMPARE(PixelOf(GridSurface(), cell.center() + QPoint(cell.width() / 4, 0)), swatch);
  }

  // The question's size is trimmed before it is read, so "  30 " gives 30; text that is no number
  // falls back to 24.
  void questionTextSizeAndColour_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("points");
    QTest::newRow("30 with blanks around") << "  30 " << 30;
    QTest::newRow("not a number gives 24") << "groß" << 24;
    QTest::newRow("empty gives 24") << "" << 24;
  }
  void questionTextSizeAndColour() {
    QFETCH(QString, size);
    QFETCH(int, points);
    CHECKED(ShowSettings());
    QTest::keyClicks(Form2->Edit1, "Kuda?");
    QCOMPARE(Form1->Label1->Caption(), QString("Kuda?"));
    Form2->Edit1->clear();
    Form2->Edit1->insert("Где встречаемся? ");  // as pasted: kept as typed, blanks included
    QCOMPARE(Form1->Label1->Caption(), QString("Где встречаемся? "));
    Form2->Edit5->SetText(size);
    QCOMPARE(Form1->Label1->FontSize(), points);
    // The chart gives way to the label's new height.
    QCOMPARE(Form1->Chart1->y(), Form1->Label1->height());
    // A change of the button size re-applies the question size too.
    Form1->Label1->SetFontSize(8);
    // The digit lands behind the 16 already in the edit, hence 162 for the buttons. The label was
    // set to 8 just before, so only a re-applied size can bring it back to the expected points.
    QTest::keyClicks(Form2->Edit3, "2");
    QCOMPARE(Form1->Label1->FontSize(), points);
    QCOMPARE(Form1->AnswerButtons[1]->FontSize(), 162);
  }

  // Marks and legend fall back to 16, buttons to 24. Unlike the question's size these texts are
  // not trimmed, so "12 " counts as no number.
  void fontSizeEditsFallBack_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("marks");
    QTest::addColumn<int>("buttons");
    QTest::newRow("40") << "40" << 40 << 40;
    QTest::newRow("letters") << "abc" << 16 << 24;
    QTest::newRow("empty") << "" << 16 << 24;
    QTest::newRow("untrimmed blank after") << "12 " << 16 << 24;
  }
  void fontSizeEditsFallBack() {
    QFETCH(QString, text);
    QFETCH(int, marks);
    QFETCH(int, buttons);
    // SetText on an edit does raise its change event, unlike SetCell on the grid, so no further
    // action is needed before the checks.
    Form2->Edit2->SetText(text);
    Form2->Edit4->SetText(text);
    Form2->Edit3->SetText(text);
    QCOMPARE(OnlySeries()->MarksFontSize(), marks);
    QCOMPARE(Form1->Chart1->LegendFontSize(), marks);
    QCOMPARE(Form1->AnswerButtons[1]->FontSize(), buttons);
    QCOMPARE(Form1->AnswerButtons[2]->FontSize(), buttons);
  }

  void includeValueAndLegendOptions() {
    CHECKED(ShowSettings());
    QTest::mouseClick(Form2->CheckBox1, Qt::LeftButton);
    QVERIFY(!Form2->CheckBox1->Checked());
    QCOMPARE(OnlySeries()->Label(0), QString("Нет"));
    QCOMPARE(OnlySeries()->Label(1), QString("Да"));

    // A QPointer turns null when its object is deleted, so it tells whether the chart still has
    // the same series or a rebuilt one.
    QPointer<TBarSeries> series = OnlySeries();
    QTest::mouseClick(Form2->CheckBox2, Qt::LeftButton);
    QVERIFY(!Form1->Chart1->LegendVisible());
    QVERIFY(!series.isNull());  // hidden without a rebuild
    QTest::mouseClick(Form1->AnswerButtons[1], Qt::LeftButton);
    QVERIFY(!Form1->Chart1->LegendVisible());  // a rebuild leaves it hidden
    QTest::mouseClick(Form2->CheckBox2, Qt::LeftButton);
    QVERIFY(Form1->Chart1->LegendVisible());
  }

  // Two clicks on "+" make four answers, leaving slots 5 to 10 unseen. All ten slots are filled, 3
  // up to 30, because the reset must clear the unseen ones as well.
  void resetClearsEveryCountAndKeepsCaptions() {
    for (int i = 0; i < 2; ++i) QTest::mouseClick(Form2->SpeedButton1, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i) Form1->Answers[i].Votes = i * 3;
    QTest::mouseClick(Form2->SpeedButton4, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i) QCOMPARE(Form1->Answers[i].Votes, 0);
    QCOMPARE(Form1->Answers[1].Caption, QString("Нет"));
    QCOMPARE(Form2->StringGrid1->Cell(1, 2), QString("33023"));
    // Point 3 is slot 4, added without a caption, so only the colon and the count remain.
    QCOMPARE(OnlySeries()->Label(3), QString(": 0"));
  }

  // The window must be hidden and not destroyed or refilled: the text typed before closing is
  // still there when it is shown again.
  void closingOnlyHidesTheSettings() {
    CHECKED(ShowSettings());
    Form2->Edit1->SetText("остаётся");
    Form2->close();
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isVisible());
    CHECKED(ShowSettings());
    QCOMPARE(Form2->Edit1->Text(), QString("остаётся"));
  }
};

// The colour dialog must read and write nothing of the user's: run with an empty home.
int main(int argc, char** argv) {
  // The folder and both variables must be in place before QApplication exists, since Qt may look
  // up the user's configuration from then on. Declared outside the block, the folder also outlives
  // the application.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  int status;
  {
    // The block ends the application before the folder is listed, so files written at shutdown are
    // found too.
    QApplication app(argc, argv);
    TestSettings test;
    status = QTest::qExec(&test, argc, argv);
  }
  const QStringList left =
      QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  // A leftover file fails the run even when the tests passed. The listing includes hidden entries,
  // as configuration usually goes into dot folders such as .config.
  if (!left.isEmpty()) {
    qWarning("files left in the home folder: %s", qPrintable(left.join(", ")));
    return 1;
  }
  return status;
}
#include "tst_settings.moc"
