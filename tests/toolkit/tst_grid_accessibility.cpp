// The text grid as a screen reader reads it through Qt's accessibility interfaces: a table with a
// header row, every cell's text, the current cell, and the events that announce their changes.
#include <QAccessible>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "forms.h"
#include "screenreader.h"
#include "stringgrid.h"

namespace {

// The answer grid's shape: two columns, a header row, three answer rows, editing in place.
struct Grid {
  // Owns the whole scene: the two widgets below are its children and are deleted with it. It must
  // stay declared first, because their initializers already call window.get().
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  TStringGrid* grid = new TStringGrid(window.get());
  QLineEdit* other = new QLineEdit(window.get());

  Grid() {
    window->resize(688, 493);
    grid->setGeometry(16, 24, 633, 201);
    other->setGeometry(16, 256, 537, 21);
    grid->setAccessibleName(QStringLiteral("Кнопки"));
    grid->SetColCount(2);
    grid->SetFixedRows(1);
    grid->SetDefaultColWidth(200);
    grid->SetDefaultRowHeight(24);
    grid->SetOptions(true, true, true);
    grid->SetRowCount(4);
    grid->SetCell(0, 0, QStringLiteral("Надпись на кнопке"));
    grid->SetCell(1, 0, QStringLiteral("Цвет графика"));
    // The second column holds 255, 510 and 765, so a test can tell from a cell's text which row it
    // came from.
    for (int row = 1; row <= 3; ++row) {
      grid->SetCell(0, row, QStringLiteral("ответ %1").arg(row));
      grid->SetCell(1, row, QString::number(row * 255));
    }
  }
  // Asks Qt anew on each call, so a test can fetch the interface again after the grid has changed
  // instead of holding on to an old pointer.
  QAccessibleInterface* Face() const { return QAccessible::queryAccessibleInterface(grid); }
  QAccessibleTableInterface* Table() const { return Face()->tableInterface(); }
  // Gives the grid real keyboard focus, which needs an active window first. Returns false if the
  // window never becomes active or the focus does not arrive, so callers wrap it in QVERIFY. Tests
  // that depend on neither focus nor screen position skip it.
  bool Show() {
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) return false;
    grid->setFocus();
    return grid->hasFocus();
  }
};

}  // namespace

// Each test builds its own Grid and compares what the accessibility interfaces report with the
// grid's own state. Tests about announcements also read the events that reader_ has recorded.
class TestGridAccessibility : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs init before every test function and cleanup after it, even after a failed check,
  // so no test sees events recorded during another.
  void init() { reader_ = std::make_unique<ScreenReader>(); }
  void cleanup() { reader_.reset(); }

  void theGridIsATableWithItsHeaderRow() {
    Grid g;
    QAccessibleInterface* face = g.Face();
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Table);
    QCOMPARE(face->text(QAccessible::Name), QString("Кнопки"));
    QAccessibleTableInterface* table = g.Table();
    QVERIFY(table);
    // The header row is not counted: four grid rows less one fixed row leave three. Table row r is
    // therefore grid row r + 1 throughout these tests.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->columnDescription(0), QString("Надпись на кнопке"));
    QCOMPARE(table->columnDescription(1), QString("Цвет графика"));
    // Valid positions are rows 0 to 2 and columns 0 to 1. One step past either end, or a negative
    // row, gives null rather than a clamped cell.
    QVERIFY(!table->cellAt(3, 0) && !table->cellAt(0, 2) && !table->cellAt(-1, 0));

    // Every cell: its text, its place, its heading.
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 2; ++col) {
        QAccessibleInterface* cell = table->cellAt(row, col);
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::Cell);
        // The argument orders differ: cellAt takes row then column, while the grid's Cell takes
        // column then row and counts the header.
        QCOMPARE(cell->text(QAccessible::Name), g.grid->Cell(col, row + 1));
        QCOMPARE(cell->parent(), face);
        // Child indexes count the header row, unlike table rows. The last cell, row 2 and column
        // 1, is child (2 + 1) * 2 + 1 = 7. Both directions are checked, index from cell and cell
        // from index.
        QCOMPARE(face->indexOfChild(cell), (row + 1) * 2 + col);
        QCOMPARE(face->child((row + 1) * 2 + col), cell);
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        QVERIFY(place);
        QCOMPARE(place->rowIndex(), row);
        QCOMPARE(place->columnIndex(), col);
        QCOMPARE(place->rowExtent(), 1);
        QCOMPARE(place->table(), face);
        const auto headers = place->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.front()->role(), QAccessible::ColumnHeader);
        QCOMPARE(headers.front()->text(QAccessible::Name), g.grid->Cell(col, 0));
        QVERIFY(place->rowHeaderCells().isEmpty());
      }
    }
    // Children run through the header row first, then the rows.
    QCOMPARE(face->childCount(), 8);
    QCOMPARE(face->child(0)->role(), QAccessible::ColumnHeader);
    QCOMPARE(face->child(1)->text(QAccessible::Name), QString("Цвет графика"));
    QVERIFY(!face->child(8));
  }

  void aCellCanSpeakMoreThanItsText() {
    Grid g;
    // The hook gets grid coordinates, so row 0 is the header and row >= 1 selects the answers. It
    // returns the text unchanged where it has nothing to add.
    g.grid->OnGetSpokenText = [](int col, int row, const QString& text) {
      return col == 1 && row >= 1 ? QStringLiteral("цвет ") + text : text;
    };
    QCOMPARE(g.Table()->cellAt(0, 1)->text(QAccessible::Name), QString("цвет 255"));
    QCOMPARE(g.Table()->cellAt(0, 0)->text(QAccessible::Name), QString("ответ 1"));
    // A failing answer leaves the plain text.
    g.grid->OnGetSpokenText = [](int, int, const QString&) -> QString { throw 1; };
    // The exception must be caught on the grid's side; if it escaped, the name would never be
    // returned.
    QCOMPARE(g.Table()->cellAt(0, 1)->text(QAccessible::Name), QString("255"));
  }

  void theCurrentCellIsFocusedAndItsMovesAnnounced() {
    Grid g;
    QVERIFY(g.Show());
    QAccessibleInterface* first = g.Table()->cellAt(0, 0);
    // Before any key is pressed the current cell is the first one below the header, grid column 0
    // and row 1.
    QVERIFY(first->state().focused);
    QVERIFY(first->state().selected);
    QVERIFY(first->state().editable);
    QCOMPARE(g.Face()->focusChild(), first);
    QVERIFY(!g.Table()->cellAt(1, 0)->state().focused);
    QVERIFY(!g.Face()->child(0)->state().focusable);  // a header cell

    // Showing and focusing the grid may have recorded events already. Dropping them makes the
    // count of one below belong to the key press alone.
    reader_->Clear();
    QTest::keyClick(g.grid, Qt::Key_Down);
    QCOMPARE(QPoint(g.grid->Col(), g.grid->Row()), QPoint(0, 2));
    const auto focus = reader_->Of(QAccessible::Focus);
    QCOMPARE(focus.size(), 1);
    // The event names the cell by child index, header included: grid row 2, column 0 in a grid two
    // columns wide is 4.
    QCOMPARE(focus.front().child, 2 * 2 + 0);
    QCOMPARE(focus.front().name, QString("ответ 2"));
    QCOMPARE(g.Face()->focusChild(), g.Table()->cellAt(1, 0));
    QCOMPARE(g.Table()->selectedCellCount(), 1);
    QCOMPARE(g.Table()->selectedCells().front(), g.Table()->cellAt(1, 0));

    // Coming back to the grid announces the cell that has the focus.
    g.other->setFocus();
    // The current cell stays current when the grid loses focus, but neither it nor the grid may
    // claim the focus while another widget has it.
    QVERIFY(!g.Face()->focusChild());
    QVERIFY(!g.Table()->cellAt(1, 0)->state().focused);
    reader_->Clear();
    QTest::keyClick(g.other, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(g.grid->hasFocus());
    // Lets work queued by the focus change run before the recorded events are read.
    QCoreApplication::processEvents();
    QVERIFY(!reader_->Of(QAccessible::Focus).isEmpty());
    // More than one focus event is allowed on return, but the last must be the cell, since that is
    // where a reader ends up.
    QCOMPARE(reader_->Of(QAccessible::Focus).back().child, 4);

    // A range: its cells, and rows that it spans whole.
    QTest::keyClick(g.grid, Qt::Key_Right, Qt::ShiftModifier);
    // Shift+Right extends the selection from column 0 to column 1 in grid row 2. That covers table
    // row 1 completely, but only one of the three cells in column 0, so the column does not count
    // as selected.
    QCOMPARE(g.Table()->selectedCellCount(), 2);
    QCOMPARE(g.Table()->selectedRowCount(), 1);
    QCOMPARE(g.Table()->selectedRows(), QList<int>{1});
    QVERIFY(g.Table()->isRowSelected(1));
    QVERIFY(!g.Table()->isColumnSelected(0));
  }

  void textChangesAreAnnounced() {
    Grid g;
    QVERIFY(g.Show());
    reader_->Clear();
    g.grid->SetCell(0, 3, QStringLiteral("новый"));
    auto names = reader_->Of(QAccessible::NameChanged);
    QCOMPARE(names.size(), 1);
    // Grid row 3, column 0 is child 3 * 2 + 0 = 6.
    QCOMPARE(names.front().child, 3 * 2);
    QCOMPARE(names.front().name, QString("новый"));
    reader_->Clear();
    g.grid->SetCell(0, 3, QStringLiteral("новый"));  // the same text: nothing to say
    QVERIFY(reader_->Of(QAccessible::NameChanged).isEmpty());

    // Typing in the editor: every keystroke; the editor says which column it edits.
    QTest::keyClick(g.grid, Qt::Key_F2);
    QVERIFY(g.grid->EditorOpen());
    QCOMPARE(QAccessible::queryAccessibleInterface(g.grid->Editor())->text(QAccessible::Name),
             QString("Надпись на кнопке"));
    // While the editor is open, the focused child is the editor's own interface, not the cell
    // beneath it.
    QCOMPARE(g.Face()->focusChild(), QAccessible::queryAccessibleInterface(g.grid->Editor()));
    reader_->Clear();
    QTest::keyClicks(QApplication::focusWidget(), "ab");
    names = reader_->Of(QAccessible::NameChanged);
    // Two letters give two events. The last carries the cell's old text with both letters
    // appended, although the editor has not been closed, so the name follows the typing.
    QCOMPARE(names.size(), 2);
    QCOMPARE(names.back().name, QString("ответ 1ab"));
  }

  void aSmallerGridLeavesItsCellsInvalid() {
    Grid g;
    QAccessibleInterface* last = g.Table()->cellAt(2, 1);
    QVERIFY(last->isValid());
    reader_->Clear();
    g.grid->SetRowCount(3);
    QVERIFY(!reader_->Of(QAccessible::TableModelChanged).isEmpty());
    // Three grid rows leave two below the header, and the children drop to 3 * 2 = 6.
    QCOMPARE(g.Table()->rowCount(), 2);
    QVERIFY(!g.Table()->cellAt(2, 1));
    QCOMPARE(g.Face()->childCount(), 6);
    g.grid->SetRowCount(4);
    // The cell is fetched again after the row returns, and the pointer taken before the shrink is
    // not used. Its text is 3 * 255, set when the grid was built.
    QAccessibleInterface* back = g.Table()->cellAt(2, 1);
    QVERIFY(back && back->isValid());
    QCOMPARE(back->text(QAccessible::Name), QString("765"));  // the grid kept the text
  }

  void aCellHasItsPlaceOnTheScreen() {
    Grid g;
    QVERIFY(g.Show());
    QAccessibleInterface* cell = g.Table()->cellAt(1, 1);
    // CellRect takes column and row with the header counted, so (1, 2) is the cell at table
    // position (1, 1). It is relative to the viewport, hence the mapping to global coordinates.
    const QRect shown = g.grid->CellRect(1, 2);
    QCOMPARE(cell->rect(), QRect(g.grid->viewport()->mapToGlobal(shown.topLeft()), shown.size()));
    QCOMPARE(g.Face()->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    QVERIFY(!g.Face()->childAt(-10000, -10000));
  }

  void aHugeGridStaysDefined() {
    Grid g;
    g.grid->SetColCount(TStringGrid::kMaxCount);
    g.grid->SetRowCount(TStringGrid::kMaxCount);
    // Rows times columns exceed an int here, so the count stops at INT_MAX instead of wrapping to
    // a negative number.
    QCOMPARE(g.Face()->childCount(), INT_MAX);
    QCOMPARE(g.Table()->rowCount(), TStringGrid::kMaxCount - 1);
    QAccessibleInterface* far = g.Table()->cellAt(TStringGrid::kMaxCount - 2, 5);
    QVERIFY(far && far->isValid());
    QCOMPARE(g.Face()->indexOfChild(far), -1);  // beyond what an index holds, reached by place
    QVERIFY(far->rect().isNull());              // not shown
    QVERIFY(far->state().offscreen);
    // Extends the selection to the last cell of the grid. Counts are then reported in full or held
    // at INT_MAX, while the lists stop at 4096 entries, so asking for the selection cannot build a
    // list as large as the grid.
    QTest::keyClick(g.grid, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(g.Table()->selectedCellCount(), INT_MAX);
    QCOMPARE(g.Table()->selectedCells().size(), 4096);
    QCOMPARE(g.Table()->selectedRowCount(), TStringGrid::kMaxCount - 1);
    QCOMPARE(g.Table()->selectedRows().size(), 4096);
  }

  void windowsAreFramesAndDialogsWithTheirTitles() {
    TForm frame;
    frame.SetCaption(QStringLiteral("Голосование по вопросу:"));
    TForm dialog;
    // The border style is the only difference in setup besides the caption, and it is what turns
    // the role from Window into Dialog.
    dialog.SetBorderStyle(TBorderStyle::ToolWindow);
    dialog.SetCaption(QStringLiteral("Настройки"));
    QAccessibleInterface* f = QAccessible::queryAccessibleInterface(&frame);
    QAccessibleInterface* d = QAccessible::queryAccessibleInterface(&dialog);
    QCOMPARE(f->role(), QAccessible::Window);
    QCOMPARE(f->text(QAccessible::Name), QString("Голосование по вопросу:"));
    QCOMPARE(d->role(), QAccessible::Dialog);
    QCOMPARE(d->text(QAccessible::Name), QString("Настройки"));
  }

 private:
  std::unique_ptr<ScreenReader> reader_;
};

QTEST_MAIN(TestGridAccessibility)
#include "tst_grid_accessibility.moc"
