/*
 * Drives a TStringGrid with simulated keys, clicks and direct calls, then compares the events it
 * raises, its current cell, selection, editor and painted pixels with expected values. A test
 * builds a GridWindow, whose handlers write into one shared log and can be told to refuse a move
 * or to run code in the middle of one. Show has to succeed before keys are sent, because Key and
 * Type address whichever widget has the focus. StartAt then places the current cell and empties
 * the log, so that what follows is the tested action's own trace. Painting is checked by grabbing
 * the viewport into an image and reading its pixels.
 */
#include <QClipboard>
#include <QtTest>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <functional>
#include <memory>
#include <optional>

#include "graphics.h"
#include "handlererrors.h"
#include "modal.h"
#include "stringgrid.h"
#include "sysutils.h"

using Cells = QList<QPoint>;

namespace {

// The answer grid as the settings window defines it, in a window of its own beside another control
// that can take the focus. Every event the grid raises goes to `log`; each cell OnDrawCell is
// called for goes to `drawn`.
struct GridWindow {
  // Declared first because the initialisers of the two widgets below use it as their parent. It
  // owns them: they are plain pointers and go when the window is deleted.
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  TStringGrid* grid = new TStringGrid(window.get());
  QLineEdit* other = new QLineEdit(window.get());
  QStringList log;
  Cells drawn;
  // The handler's answer to OnSelectCell. It is copied into canSelect after duringSelect has run,
  // so a duringSelect that throws leaves canSelect as the grid passed it in.
  bool allowSelect = true;
  std::function<void()> duringSelect;  // runs inside OnSelectCell before it answers

  // `rows` counts the header: GridWindow(3) has the fixed row 0 and the answer rows 1 and 2, with
  // "caption 2" and "2000" in the last. The header cells are left without text.
  explicit GridWindow(int rows) {
    window->resize(688, 493);
    // The size decides the scrolling tests. With 24 px rows and a 1 px line after each, 3 rows
    // take 75 px and fit into 201, while 11 rows take 275 and overflow. Two columns take 402 of
    // the 633 px, which leaves an empty area on the right to click in.
    grid->setGeometry(16, 24, 633, 201);
    other->setGeometry(16, 256, 537, 21);
    grid->SetColCount(2);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetDefaultColWidth(200);
    grid->SetDefaultRowHeight(24);
    grid->SetOptions(true, true, true);
    grid->SetRowCount(rows);
    for (int row = 1; row < rows; ++row) {
      grid->SetCell(0, row, QStringLiteral("caption %1").arg(row));
      grid->SetCell(1, row, QString::number(row * 1000));
    }
    // The handlers are attached after the set-up calls, so a new GridWindow starts with an empty
    // log. The entry is written before duringSelect runs, so it is there even when that throws.
    grid->OnSelectCell = [this](int col, int row, bool& canSelect) {
      log << QStringLiteral("select %1,%2").arg(col).arg(row);
      if (duringSelect) duringSelect();
      canSelect = allowSelect;
    };
    // Reads the cell back while the event is running. If the grid reported a text before storing
    // it, the entry would grow by "while the cell holds", and the comparison with a plain "edit
    // 0,1 'a'" would fail.
    grid->OnSetEditText = [this](int col, int row, const QString& value) {
      QString entry = QStringLiteral("edit %1,%2 '%3'").arg(col).arg(row).arg(value);
      const QString stored = grid->Cell(col, row);
      if (stored != value) entry += QStringLiteral(" while the cell holds '%1'").arg(stored);
      log << entry;
    };
    grid->OnDrawCell = [this](int col, int row, const QRect&, TGridDrawState, QPainter&) {
      drawn << QPoint(col, row);
    };
  }

  // False when the window does not become active or the focus does not land on the grid. Tests
  // stop there, since keys sent afterwards would go to another widget or to none.
  bool Show() {
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) return false;
    grid->setFocus();
    return QApplication::focusWidget() == grid;
  }

  // Puts the current cell somewhere without leaving its event in the log.
  bool StartAt(QPoint cell) {
    // SetCurrentCell raises OnSelectCell like a move by the user, hence the clearing afterwards.
    // Starting on the cell that is already current must also give true: several tests start on (0,
    // 1), where a new grid stands.
    const bool moved = grid->SetCurrentCell(cell.x(), cell.y());
    log.clear();
    return moved;
  }

  QPoint Current() const { return {grid->Col(), grid->Row()}; }

  // Grabbing paints at once, so after the call `drawn` holds the cells of this painting alone, in
  // drawing order. The viewport is grabbed rather than the whole grid because CellRect counts from
  // the viewport's corner, and the tests use its rectangles as pixel positions in the image.
  QImage Paint() {
    drawn.clear();
    return grid->viewport()->grab().toImage();
  }
};

// The centre of a cell; for the column after the last, a point in the empty area beside the row.
QPoint PointOf(const TStringGrid* grid, QPoint cell) {
  // CellRect gives an empty rectangle for a column that does not exist, so the last column's
  // rectangle is moved right by one cell and its line, 200 + 1 px. For two columns that turns x
  // 201..400 into 402..601, still inside the grid.
  if (cell.x() == grid->ColCount())
    return grid->CellRect(cell.x() - 1, cell.y()).translated(201, 0).center();
  return grid->CellRect(cell.x(), cell.y()).center();
}

// Sent to the viewport, not to the grid, as PointOf answers in viewport coordinates and the
// viewport is the widget that receives the mouse in a scroll area.
void Click(const TStringGrid* grid, QPoint cell, Qt::KeyboardModifiers modifiers = {}) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, PointOf(grid, cell));
}

// Keys go where the keyboard focus is, as a user's do: to the grid, or to its open editor.
void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

// The focus widget is looked up once for the whole text. A text begun on the grid therefore stays
// addressed to the grid even if its first character opens the editor; tests that check the typed
// text open the editor with Key first.
void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

// Every pixel of `area` in `image` has `color`.
bool Uniform(const QImage& image, const QRect& area, const QColor& color) {
  // QRect's bottom() and right() are the last pixels inside, hence `<=`. An empty area gives true
  // without looking at a pixel, so the rectangle passed in has to be that of a cell in view.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) != color) return false;
  return true;
}

// The smallest rectangle holding the pixels of `area` that differ from `background`.
QRect InkBounds(const QImage& image, const QRect& area, const QColor& background) {
  // Starts empty and grows by one pixel's rectangle at a time: ink at (5, 3) and (9, 7) gives
  // QRect(5, 3, 5, 5). It stays empty when no pixel differs, which the caller has to check before
  // using its edges.
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) != background) ink |= QRect(x, y, 1, 1);
  return ink;
}

}  // namespace

// Qt Test runs the private slots as tests. Where a slot has a partner ending in _data, that one
// fills a table first and the test runs once for each row, reading its columns with QFETCH by name
// and type; a column renamed in one place must be renamed in the other.
class TestStringGrid : public QObject {
  Q_OBJECT
 private slots:
  // Runs after each test and each data row. Hidden windows count too, so a message box or dialog
  // left behind fails the test that left it instead of disturbing the next one.
  void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

  void startsOnTheFirstCellBelowTheHeader() {
    GridWindow w(3);
    QVERIFY(w.Show());
    QCOMPARE(w.Current(), QPoint(0, 1));
    // Selection() is in cells, not pixels: left and top are column and row, width and height count
    // columns and rows. One selected cell is therefore 1 x 1.
    QCOMPARE(w.grid->Selection(), QRect(0, 1, 1, 1));
    QVERIFY(!w.grid->EditorOpen());
    QVERIFY(w.grid->focusPolicy() & Qt::TabFocus);
    // Cells of 200 x 24 with a one-pixel line after each.
    QCOMPARE(w.grid->CellRect(0, 0), QRect(0, 0, 200, 24));
    // Column 1 starts at 1 * (200 + 1) = 201 and row 2 at 2 * (24 + 1) = 50.
    QCOMPARE(w.grid->CellRect(1, 2), QRect(201, 50, 200, 24));
    QCOMPARE(w.grid->CellRect(2, 1), QRect());
    QVERIFY(w.log.isEmpty());
  }

  // ---- Moving the current cell

  void selectCellComesBeforeEachMove_data() {
    // `way` picks how the move is made, and only some columns matter for it: "key" rows use key
    // and modifiers and leave the target as a null point, while "click" and "program" rows use the
    // target and leave the key 0. The grid has 11 rows, so row 10 is the last.
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<QPoint>("expectedCell");
    const Qt::KeyboardModifiers none;
    const QPoint na;
    QTest::newRow("Down moves to the next row")
        << QPoint(0, 1) << "key" << int(Qt::Key_Down) << none << na << QStringList{"select 0,2"}
        << QPoint(0, 2);
    QTest::newRow("Up moves to the row above") << QPoint(1, 3) << "key" << int(Qt::Key_Up) << none
                                               << na << QStringList{"select 1,2"} << QPoint(1, 2);
    QTest::newRow("Up on the first answer row stays below the header")
        << QPoint(0, 1) << "key" << int(Qt::Key_Up) << none << na << QStringList{} << QPoint(0, 1);
    QTest::newRow("Down on the last row raises nothing")
        << QPoint(0, 10) << "key" << int(Qt::Key_Down) << none << na << QStringList{}
        << QPoint(0, 10);
    QTest::newRow("Right moves to the colour column")
        << QPoint(0, 1) << "key" << int(Qt::Key_Right) << none << na << QStringList{"select 1,1"}
        << QPoint(1, 1);
    QTest::newRow("Right in the last column raises nothing")
        << QPoint(1, 2) << "key" << int(Qt::Key_Right) << none << na << QStringList{}
        << QPoint(1, 2);
    QTest::newRow("Left moves to the caption column")
        << QPoint(1, 2) << "key" << int(Qt::Key_Left) << none << na << QStringList{"select 0,2"}
        << QPoint(0, 2);
    QTest::newRow("Home goes to the first column of the row")
        << QPoint(1, 4) << "key" << int(Qt::Key_Home) << none << na << QStringList{"select 0,4"}
        << QPoint(0, 4);
    QTest::newRow("End goes to the last column of the row")
        << QPoint(0, 4) << "key" << int(Qt::Key_End) << none << na << QStringList{"select 1,4"}
        << QPoint(1, 4);
    QTest::newRow("Ctrl+Home goes to the first cell below the header")
        << QPoint(1, 5) << "key" << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ControlModifier)
        << na << QStringList{"select 0,1"} << QPoint(0, 1);
    QTest::newRow("Ctrl+End goes to the last cell")
        << QPoint(0, 1) << "key" << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ControlModifier)
        << na << QStringList{"select 1,10"} << QPoint(1, 10);
    QTest::newRow("a click on another cell moves there")
        << QPoint(0, 1) << "click" << 0 << none << QPoint(1, 2) << QStringList{"select 1,2"}
        << QPoint(1, 2);
    QTest::newRow("a click on the current cell raises nothing")
        << QPoint(0, 2) << "click" << 0 << none << QPoint(0, 2) << QStringList{} << QPoint(0, 2);
    QTest::newRow("a click on the header moves nothing")
        << QPoint(0, 1) << "click" << 0 << none << QPoint(1, 0) << QStringList{} << QPoint(0, 1);
    // Column 2 is one past the last; PointOf turns it into a point in the empty area at the height
    // of row 3. The click must not be taken for one on the nearest cell.
    QTest::newRow("a click beside the last column moves nothing")
        << QPoint(0, 1) << "click" << 0 << none << QPoint(2, 3) << QStringList{} << QPoint(0, 1);
    QTest::newRow("a move by program asks too")
        << QPoint(0, 1) << "program" << 0 << none << QPoint(1, 3) << QStringList{"select 1,3"}
        << QPoint(1, 3);
    // The empty log shows that a fixed cell is turned down before the handler is asked.
    QTest::newRow("a move by program onto the header is refused")
        << QPoint(0, 1) << "program" << 0 << none << QPoint(1, 0) << QStringList{} << QPoint(0, 1);
  }
  void selectCellComesBeforeEachMove() {
    QFETCH(QPoint, start);
    QFETCH(QString, way);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, target);
    QFETCH(QStringList, expectedLog);
    QFETCH(QPoint, expectedCell);
    GridWindow w(11);
    QVERIFY(w.Show());
    QVERIFY(w.StartAt(start));
    // The handler sees the cell it is asked about while the old one is still current.
    QPoint currentDuringHandler = w.Current();
    // Set after StartAt, whose own move would otherwise run it and record the cell before `start`.
    w.duringSelect = [&] { currentDuringHandler = w.Current(); };
    if (way == "key")
      Key(key, modifiers);
    else if (way == "click")
      Click(w.grid, target);
    else
      w.grid->SetCurrentCell(target.x(), target.y());
    QCOMPARE(w.log, expectedLog);
    QCOMPARE(w.Current(), expectedCell);
    // Holds for rows without an event as well: the variable was filled with the start cell and is
    // overwritten only if the handler runs.
    QCOMPARE(currentDuringHandler, start);
    // Built from two corner points, which QRect takes as inclusive, so the same point twice means
    // one cell. A plain move must leave no wider range behind.
    QCOMPARE(w.grid->Selection(), QRect(expectedCell, expectedCell));
  }

  void pageKeysMoveByTheRowsShown_data() {
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("key");
    // The direction: 1 for a page down, -1 for a page up. It is multiplied by the number of rows
    // that fit, which the test measures.
    QTest::addColumn<int>("pages");
    QTest::newRow("PageDown from the first row") << 1 << int(Qt::Key_PageDown) << 1;
    QTest::newRow("PageDown near the end stops at the last row") << 8 << int(Qt::Key_PageDown) << 1;
    QTest::newRow("PageUp from the last row") << 10 << int(Qt::Key_PageUp) << -1;
    QTest::newRow("PageUp near the top stops below the header") << 3 << int(Qt::Key_PageUp) << -1;
  }
  void pageKeysMoveByTheRowsShown() {
    QFETCH(int, startRow);
    QFETCH(int, key);
    QFETCH(int, pages);
    GridWindow w(11);
    QVERIFY(w.Show());
    QVERIFY(w.StartAt({0, startRow}));
    int shown = 0;  // rows below the header that fit wholly
    // Counted rather than fixed, since the frame takes part of the grid's height. It has to happen
    // before the key press, which may scroll. A row cut off at the bottom edge does not count.
    for (int row = w.grid->TopRow(); row < w.grid->RowCount(); ++row)
      if (w.grid->viewport()->rect().contains(w.grid->CellRect(0, row))) ++shown;
    // With a single row in view a page would be the same step as an arrow key, and the test would
    // prove nothing.
    QVERIFY(shown >= 2);
    Key(key);
    // If 7 rows fit, PageDown from row 1 goes to 8 and from row 8 to 15, cut to the last row 10;
    // PageUp from row 3 goes to -4, cut to 1, the first row below the header.
    const int expectedRow = std::clamp(startRow + pages * shown, 1, 10);
    QCOMPARE(w.log, QStringList{QStringLiteral("select 0,%1").arg(expectedRow)});
    QCOMPARE(w.Current(), QPoint(0, expectedRow));
    QVERIFY(w.grid->viewport()->rect().contains(w.grid->CellRect(0, expectedRow)));
  }

  void vetoKeepsCellAndSelection_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("vetoed click on another cell") << "click";
    QTest::newRow("vetoed Down key") << "key";
    QTest::newRow("vetoed move by program") << "program";
    QTest::newRow("a handler that throws vetoes the click") << "throw";
  }
  void vetoKeepsCellAndSelection() {
    QFETCH(QString, way);
    GridWindow w(5);
    QVERIFY(w.Show());
    // Two selected cells, not one, so that a refused move which still collapsed the selection to
    // the current cell would be noticed.
    Key(Qt::Key_Down, Qt::ShiftModifier);  // a range of two cells
    const QRect selection(QPoint(0, 1), QPoint(0, 2));
    QCOMPARE(w.grid->Selection(), selection);
    w.allowSelect = false;
    QString errorShown;
    // Filled only for the throwing handler, as the other ways open no window to answer. It is in
    // place before the click, because the error box comes up while the click is still being
    // handled; the text is read before the box is closed.
    std::optional<ModalAnswer> error;
    if (way == "throw") {
      w.duringSelect = [] { throw ToolkitError{"no colour"}; };
      error.emplace([&](QWidget* box) {
        errorShown = box->windowTitle() + box->findChild<QLabel*>("qt_msgbox_label")->text();
        box->close();
      });
    }
    if (way == "key")
      Key(Qt::Key_Down);
    else if (way == "program")
      QVERIFY(!w.grid->SetCurrentCell(1, 3));
    else
      Click(w.grid, {1, 3});
    // One question for each attempt, and no second try after the refusal. The throwing case counts
    // as well, since its entry is logged before the exception leaves the handler.
    QCOMPARE(w.log.size(), 1);
    QCOMPARE(w.Current(), QPoint(0, 1));
    QCOMPARE(w.grid->Selection(), selection);
    QVERIFY(!w.grid->EditorOpen());
    // The handler threw "no colour" without a full stop; the box is expected to show it as a
    // sentence.
    if (way == "throw") QVERIFY2(errorShown.endsWith("no colour."), qPrintable(errorShown));
  }

  // Shift moves the far corner while the current cell stays as the anchor. From (0, 1), Down twice
  // and Right once carry the corner to (1, 3), a range of 2 columns by 3 rows. The grid has 6
  // rows, so Ctrl+End reaches (1, 5).
  void rangeSelectionMovesOnlyItsFarCorner_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QRect>("expectedSelection");
    QTest::newRow("Shift+Down twice, Shift+Right") << "keys" << QRect(QPoint(0, 1), QPoint(1, 3));
    QTest::newRow("Shift+click") << "click" << QRect(QPoint(0, 1), QPoint(1, 4));
    QTest::newRow("Shift+Ctrl+End") << "end" << QRect(QPoint(0, 1), QPoint(1, 5));
  }
  void rangeSelectionMovesOnlyItsFarCorner() {
    QFETCH(QString, way);
    QFETCH(QRect, expectedSelection);
    GridWindow w(6);
    QVERIFY(w.Show());
    if (way == "keys") {
      Key(Qt::Key_Down, Qt::ShiftModifier);
      Key(Qt::Key_Down, Qt::ShiftModifier);
      Key(Qt::Key_Right, Qt::ShiftModifier);
    } else if (way == "click") {
      Click(w.grid, {1, 4}, Qt::ShiftModifier);
    } else {
      Key(Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
    }
    QCOMPARE(w.grid->Selection(), expectedSelection);
    QCOMPARE(w.Current(), QPoint(0, 1));
    // Extending a range raises no OnSelectCell, because the current cell does not move.
    QVERIFY(w.log.isEmpty());
    // A plain move starts afresh from the current cell.
    Key(Qt::Key_Down);
    // Row 2 is one below the current cell. Had the move started from the range's far corner, it
    // would have ended elsewhere.
    QCOMPARE(w.log, QStringList{"select 0,2"});
    QCOMPARE(w.grid->Selection(), QRect(0, 2, 1, 1));
  }

  // ---- Row count

  void fewerRowsMoveTheCurrentCellThroughSelectCell_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("newRows");
    QTest::addColumn<bool>("veto");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<QPoint>("expectedCell");
    // Four rows cut to three leave row 2 as the last. The column is kept, so (1, 3) becomes (1,
    // 2).
    QTest::newRow("current on the removed row moves to the new last row")
        << 4 << QPoint(1, 3) << 3 << false << QStringList{"select 1,2"} << QPoint(1, 2);
    QTest::newRow("several rows removed at once")
        << 6 << QPoint(0, 5) << 2 << false << QStringList{"select 0,1"} << QPoint(0, 1);
    // The handler answers no here, yet the expected cell is the same as in the row where it
    // agrees.
    QTest::newRow("the move cannot be vetoed: the old cell is gone")
        << 4 << QPoint(1, 3) << 3 << true << QStringList{"select 1,2"} << QPoint(1, 2);
    QTest::newRow("current above the cut stays without an event")
        << 4 << QPoint(0, 1) << 3 << false << QStringList{} << QPoint(0, 1);
    QTest::newRow("more rows raise nothing")
        << 3 << QPoint(1, 2) << 5 << false << QStringList{} << QPoint(1, 2);
  }
  void fewerRowsMoveTheCurrentCellThroughSelectCell() {
    QFETCH(int, rows);
    QFETCH(QPoint, start);
    QFETCH(int, newRows);
    QFETCH(bool, veto);
    QFETCH(QStringList, expectedLog);
    QFETCH(QPoint, expectedCell);
    GridWindow w(rows);
    QVERIFY(w.Show());
    QVERIFY(w.StartAt(start));
    w.allowSelect = !veto;
    int rowCountDuringHandler = 0;
    w.duringSelect = [&] { rowCountDuringHandler = w.grid->RowCount(); };
    w.grid->SetRowCount(newRows);
    QCOMPARE(w.grid->RowCount(), newRows);
    QCOMPARE(w.log, expectedLog);
    QCOMPARE(w.Current(), expectedCell);
    QCOMPARE(w.grid->Selection(), QRect(expectedCell, expectedCell));
    // The grid already has its new row count when it asks, so a handler can't be led to read rows
    // that are gone. Without an event the variable stays 0, hence the condition.
    if (!expectedLog.isEmpty()) QCOMPARE(rowCountDuringHandler, newRows);
  }

  void fewerRowsCloseTheEditorOnce() {
    GridWindow w(4);
    QVERIFY(w.Show());
    QVERIFY(w.StartAt({0, 3}));
    Key(Qt::Key_X);
    QVERIFY(w.grid->EditorOpen());
    w.grid->SetRowCount(3);
    // The first entry is the typed key, the second comes from closing the editor. The edit is
    // reported for the old cell (0, 3) before the move is announced, the other way round from a
    // move by key or click, where the question comes first because the answer may be no.
    QCOMPARE(w.log, (QStringList{"edit 0,3 'x'", "edit 0,3 'x'", "select 0,2"}));
    QVERIFY(!w.grid->EditorOpen());
    QCOMPARE(w.Current(), QPoint(0, 2));
    QCOMPARE(QApplication::focusWidget(), w.grid);
  }

  void textsOutlastTheRowCount() {
    GridWindow w(4);
    QVERIFY(w.Show());
    // Row 5 lies outside the four rows there are. The text is kept all the same and appears once
    // the row count reaches it.
    w.grid->SetCell(0, 5, "never shown yet");
    w.grid->SetRowCount(2);
    QCOMPARE(w.grid->Cell(0, 3), QString("caption 3"));
    QCOMPARE(w.grid->Cell(1, 3), QString("3000"));
    w.Paint();
    // Cells are drawn row by row, left to right, and the rows cut off are not drawn although their
    // texts still exist.
    QCOMPARE(w.drawn, (Cells{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    w.grid->SetRowCount(6);
    w.Paint();
    QVERIFY(w.drawn.contains(QPoint(1, 3)));
    QVERIFY(w.drawn.contains(QPoint(0, 5)));
    QCOMPARE(w.grid->Cell(0, 3), QString("caption 3"));
    QCOMPARE(w.grid->Cell(0, 5), QString("never shown yet"));
    QVERIFY(w.log.isEmpty());
  }

  // ---- Editing

  void editorOpensOnTheCurrentCell_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::newRow("F2 keeps the text") << "F2"
                                       << "caption 2" << QStringList{};
    QTest::newRow("Return keeps the text") << "Return"
                                           << "caption 2" << QStringList{};
    QTest::newRow("a click on the current cell keeps the text") << "click"
                                                                << "caption 2" << QStringList{};
    // Opening the editor is no edit by itself; the other ways leave the log empty. The typed
    // character changes the text, so it is stored and reported at once.
    QTest::newRow("a typed character replaces the text") << "type"
                                                         << "z" << QStringList{"edit 0,2 'z'"};
  }
  void editorOpensOnTheCurrentCell() {
    QFETCH(QString, way);
    QFETCH(QString, expectedText);
    QFETCH(QStringList, expectedLog);
    GridWindow w(4);
    QVERIFY(w.Show());
    // The cell has to be current beforehand: a click on any other cell would move there instead of
    // opening the editor.
    QVERIFY(w.StartAt({0, 2}));
    if (way == "F2")
      Key(Qt::Key_F2);
    else if (way == "Return")
      Key(Qt::Key_Return);
    else if (way == "click")
      Click(w.grid, {0, 2});
    else
      Key(Qt::Key_Z);
    QVERIFY(w.grid->EditorOpen());
    QCOMPARE(QApplication::focusWidget(), w.grid->Editor());
    QCOMPARE(w.grid->Editor()->geometry(), w.grid->CellRect(0, 2));
    QCOMPARE(w.grid->Editor()->text(), expectedText);
    QCOMPARE(w.grid->Cell(0, 2), expectedText);
    QCOMPARE(w.log, expectedLog);
  }

  void everyKeystrokeIsStoredThenReported() {
    GridWindow w(3);
    QVERIFY(w.Show());
    Key(Qt::Key_A);
    Type("bc");
    Key(Qt::Key_Backspace);
    // Each report carries the whole text, not the added character, and deleting is reported like
    // typing.
    QCOMPARE(w.log,
             (QStringList{"edit 0,1 'a'", "edit 0,1 'ab'", "edit 0,1 'abc'", "edit 0,1 'ab'"}));
    QCOMPARE(w.grid->Cell(0, 1), QString("ab"));
  }

  // The log is emptied after "ab" has been typed, so the expected entries are those of the closing
  // alone. For a move the order is question, then the final edit of the old cell, then the move. A
  // refusal ends it after the question: no edit is reported and the editor stays open with its
  // text.
  void editorCloses_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("veto");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QPoint>("expectedCell");
    QTest::addColumn<bool>("expectedOpen");
    QTest::newRow("Return keeps the typed text")
        << "Return" << false << QStringList{"edit 0,1 'ab'"} << "ab" << QPoint(0, 1) << false;
    // Escape reports the old text as an edit of its own. A handler that followed the keystrokes
    // would otherwise be left with "ab" while the cell is back at "caption 1".
    QTest::newRow("Escape restores the text from before editing")
        << "Escape" << false << QStringList{"edit 0,1 'caption 1'"} << "caption 1" << QPoint(0, 1)
        << false;
    QTest::newRow("Down moves on after the handler allowed it")
        << "Down" << false << QStringList{"select 0,2", "edit 0,1 'ab'"} << "ab" << QPoint(0, 2)
        << false;
    // The caret stands behind the "b" just typed, so Right has nowhere to go within the text and
    // leaves the cell.
    QTest::newRow("Right at the end of the text moves to the next column")
        << "Right" << false << QStringList{"select 1,1", "edit 0,1 'ab'"} << "ab" << QPoint(1, 1)
        << false;
    QTest::newRow("a click on another cell moves there")
        << "click" << false << QStringList{"select 1,2", "edit 0,1 'ab'"} << "ab" << QPoint(1, 2)
        << false;
    QTest::newRow("Tab to the next control")
        << "Tab" << false << QStringList{"edit 0,1 'ab'"} << "ab" << QPoint(0, 1) << false;
    QTest::newRow("a vetoed move keeps the editor open")
        << "Down" << true << QStringList{"select 0,2"} << "ab" << QPoint(0, 1) << true;
    QTest::newRow("a vetoed click keeps the editor open and focused")
        << "click" << true << QStringList{"select 1,2"} << "ab" << QPoint(0, 1) << true;
  }
  void editorCloses() {
    QFETCH(QString, way);
    QFETCH(bool, veto);
    QFETCH(QStringList, expectedLog);
    QFETCH(QString, expectedText);
    QFETCH(QPoint, expectedCell);
    QFETCH(bool, expectedOpen);
    GridWindow w(3);
    QVERIFY(w.Show());
    Key(Qt::Key_A);
    Type("b");
    QVERIFY(w.grid->EditorOpen());
    w.log.clear();
    w.allowSelect = !veto;
    if (way == "click")
      Click(w.grid, {1, 2});
    else
      Key(way == "Return"   ? Qt::Key_Return
          : way == "Escape" ? Qt::Key_Escape
          : way == "Down"   ? Qt::Key_Down
          : way == "Right"  ? Qt::Key_Right
                            : Qt::Key_Tab);
    QCOMPARE(w.log, expectedLog);
    QCOMPARE(w.grid->Cell(0, 1), expectedText);
    QCOMPARE(w.Current(), expectedCell);
    QCOMPARE(w.grid->EditorOpen(), expectedOpen);
    // An open editor keeps the focus, Tab hands it to the next control, and the other ways of
    // closing give it back to the grid so that the arrow keys go on working. The cast gives the
    // branches a common type.
    QWidget* expectedFocus = expectedOpen   ? w.grid->Editor()
                             : way == "Tab" ? static_cast<QWidget*>(w.other)
                                            : w.grid;
    QCOMPARE(QApplication::focusWidget(), expectedFocus);
  }

  void anotherWindowLeavesTheEditorOpen() {
    GridWindow w(3);
    QVERIFY(w.Show());
    Type("ab");
    w.log.clear();
    QWidget popup;
    popup.show();
    popup.activateWindow();
    // Here the focus goes because another window becomes active, not because another control of
    // the same window takes it as with Tab. The first must not end the editing.
    QVERIFY(QTest::qWaitForWindowActive(&popup));
    QVERIFY(w.grid->EditorOpen());
    QVERIFY(w.log.isEmpty());
  }

  void keysTheEditorLeavesGoOnToTheWindowOnce() {
    GridWindow w(3);
    // Records the key presses that arrive at the window and returns false, so that they are
    // handled as usual. The entries go into the grid's log to be compared with its events.
    struct KeyLog : QObject {
      QStringList* log;
      explicit KeyLog(QStringList* l) : log(l) {}
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
          *log << QStringLiteral("window key %1").arg(static_cast<QKeyEvent*>(event)->key());
        return false;
      }
    } keyLog(&w.log);
    w.window->installEventFilter(&keyLog);
    QVERIFY(w.Show());
    Key(Qt::Key_F2);
    Key(Qt::Key_F5);
    // F2 is used up by the grid and does not appear. F5 means nothing to the editor and must reach
    // the window exactly once, not a second time by way of the grid.
    QCOMPARE(w.log, QStringList{QStringLiteral("window key %1").arg(int(Qt::Key_F5))});
    QVERIFY(w.grid->EditorOpen());
  }

  void setCellShowsInTheOpenEditor() {
    GridWindow w(3);
    QVERIFY(w.Show());
    Key(Qt::Key_F2);
    w.grid->SetCell(0, 1, "set by program");
    QCOMPARE(w.grid->Editor()->text(), QString("set by program"));
    // A text set by the program is not an edit by the user, so no OnSetEditText comes even though
    // the editor's content changes.
    QVERIFY(w.log.isEmpty());
  }

  // ---- Painting

  void ownerDrawingComesAfterBackgroundAndTextAndBeforeTheFocusFrame() {
    GridWindow w(3);
    w.grid->SetCell(1, 1, "255");    // red
    // The number holds red in its lowest byte, then green, then blue: 33023 = 128 * 256 + 255,
    // which is red 255, green 128, blue 0.
    w.grid->SetCell(1, 2, "33023");  // orange
    // The settings window's swatch: the whole cell in the colour its text names.
    w.grid->OnDrawCell = [&w](int col, int row, const QRect& rect, TGridDrawState,
                              QPainter& canvas) {
      if (row >= 1 && col == 1)
        canvas.fillRect(rect, ToQColor(StrToIntDef(w.grid->Cell(col, row), 255)));
    };
    QVERIFY(w.Show());
    // Puts the focus frame on the red swatch and leaves the orange one without, so one picture
    // shows both cases.
    QVERIFY(w.StartAt({1, 1}));
    const QImage image = w.Paint();

    const QRect orange = w.grid->CellRect(1, 2);
    QVERIFY2(Uniform(image, orange, QColor(255, 128, 0)), "swatch covers background and text");
    const QRect red = w.grid->CellRect(1, 1);
    // One pixel is left out on each side for the focus frame. The next check looks at the top
    // pixel row alone, which must not be plain red if the frame was drawn after the swatch.
    QVERIFY2(Uniform(image, red.adjusted(1, 1, -1, -1), QColor(255, 0, 0)), "swatch inside");
    QVERIFY2(!Uniform(image, QRect(red.topLeft(), QSize(red.width(), 1)), QColor(255, 0, 0)),
             "focus frame drawn over the swatch");

    const QRect caption = w.grid->CellRect(0, 1);
    // The caption cell is neither current nor selected, so its background is the plain base colour
    // and whatever differs from it is text. The left edge is allowed 2 to 4 px, as the blank in
    // front of the first glyph depends on the font.
    const QRect ink = InkBounds(image, caption, w.grid->palette().color(QPalette::Base));
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.left() >= caption.left() + 2 && ink.left() <= caption.left() + 4,
             qPrintable(QStringLiteral("text starts at x %1").arg(ink.left() - caption.left())));
    QVERIFY2(ink.top() >= caption.top() + 2,
             qPrintable(QStringLiteral("text starts at y %1").arg(ink.top() - caption.top())));

    // Lines between all cells.
    const QColor base = w.grid->palette().color(QPalette::Base);
    // The cell covers x 0..199 and y 25..48, so right() + 1 = 200 and bottom() + 1 = 49 are the
    // pixels of the lines beside and below it.
    QVERIFY(image.pixelColor(caption.right() + 1, caption.center().y()) != base);
    QVERIFY(image.pixelColor(caption.center().x(), caption.bottom() + 1) != base);
  }

  // The current cell's focus frame shows where the keys go: there while the grid has the focus,
  // gone when another control takes it, back when the grid gets it again.
  void focusFrameOnlyWhileFocused() {
    GridWindow w(3);
    QVERIFY(w.Show());
    QVERIFY(w.StartAt({0, 1}));
    const QRect cell = w.grid->CellRect(0, 1);
    const QImage focused = w.Paint().copy(cell);
    w.other->setFocus(Qt::TabFocusReason);
    QVERIFY(w.other->hasFocus());
    const QImage unfocused = w.Paint().copy(cell);
    QVERIFY2(focused != unfocused, "the focus frame looks the same with or without the focus");
    const QColor base = w.grid->palette().color(QPalette::Base);
    // Checks the top pixel row, where the frame would run, because a frame that merely changed its
    // look would also pass the comparison before.
    QVERIFY2(Uniform(unfocused, QRect(0, 0, cell.width(), 1), base), "no frame without the focus");
    w.grid->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.Paint().copy(cell), focused);
  }

  // The test presses Shift+Down from (0, 1), which selects that cell and (0, 2). The first is also
  // the focused one and keeps the base colour although its state says selected; only the second
  // gets the highlight.
  void backgroundsFollowTheCellState_data() {
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("fixed");
    QTest::newRow("header cell in the button face colour")
        << QPoint(0, 0) << QPalette::Button << false << false << true;
    QTest::newRow("focused cell in the base colour")
        << QPoint(0, 1) << QPalette::Base << true << true << false;
    QTest::newRow("selected cell in the highlight colour")
        << QPoint(0, 2) << QPalette::Highlight << true << false << false;
    QTest::newRow("unselected cell in the base colour")
        << QPoint(1, 2) << QPalette::Base << false << false << false;
  }
  void backgroundsFollowTheCellState() {
    QFETCH(QPoint, cell);
    QFETCH(QPalette::ColorRole, role);
    QFETCH(bool, selected);
    QFETCH(bool, focused);
    QFETCH(bool, fixed);
    GridWindow w(4);
    TGridDrawState state;
    QRect rectGiven;
    // Replaces the handler that fills `drawn`. It is called for each cell painted and keeps the
    // state and rectangle of the one under test.
    w.grid->OnDrawCell = [&](int col, int row, const QRect& rect, TGridDrawState s, QPainter&) {
      if (QPoint(col, row) == cell) std::tie(state, rectGiven) = std::tuple(s, rect);
    };
    w.grid->SetCell(0, 0, "header");
    QVERIFY(w.Show());
    Key(Qt::Key_Down, Qt::ShiftModifier);
    const QImage image = w.Paint();
    const QRect rect = w.grid->CellRect(cell.x(), cell.y());
    QCOMPARE(rectGiven, rect);
    QCOMPARE(state.selected, selected);
    QCOMPARE(state.focused, focused);
    QCOMPARE(state.fixed, fixed);
    const QColor expected =
        role == QPalette::Button ? BtnFaceColor() : w.grid->palette().color(role);
    // Sampled 4 px from the right edge at half height: clear of the short, left-aligned texts and
    // inside the focus frame.
    QCOMPARE(image.pixelColor(rect.right() - 4, rect.center().y()), expected);
  }

  void theEditorShowsItsCellInsteadOfTheGrid() {
    GridWindow w(3);
    QVERIFY(w.Show());
    Key(Qt::Key_F2);
    w.Paint();
    // (0, 1) is missing because the open editor covers it; its neighbour (1, 1) is still drawn.
    QCOMPARE(w.drawn, (Cells{{0, 0}, {1, 0}, {1, 1}, {0, 2}, {1, 2}}));
    Key(Qt::Key_Return);
    w.Paint();
    QVERIFY(w.drawn.contains(QPoint(0, 1)));
  }

  // ---- Scrolling

  void scrollBarOnlyWhenRowsOverflow_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("two answers fit") << 3 << false;
    QTest::newRow("ten answers overflow") << 11 << true;
  }
  void scrollBarOnlyWhenRowsOverflow() {
    QFETCH(int, rows);
    QFETCH(bool, scrollBar);
    GridWindow w(rows);
    QVERIFY(w.Show());
    QCOMPARE(w.grid->verticalScrollBar()->isVisible(), scrollBar);
    QVERIFY(!w.grid->horizontalScrollBar()->isVisible());
  }

  void currentCellStaysInViewUnderTheHeader() {
    GridWindow w(11);
    QVERIFY(w.Show());
    const QRect view = w.grid->viewport()->rect();
    Key(Qt::Key_End, Qt::ControlModifier);
    QVERIFY(view.contains(w.grid->CellRect(1, 10)));
    QCOMPARE(w.grid->CellRect(0, 0), QRect(0, 0, 200, 24));
    QVERIFY(w.grid->TopRow() > 1);
    // Rows scrolled away give an empty rectangle, not one above the view, while the header keeps
    // its place in the line before.
    QCOMPARE(w.grid->CellRect(0, 1), QRect());
    // The first row under the header is no longer row 1, so this fails if a click is turned into a
    // row without regard to the scrolling.
    Click(w.grid, {0, w.grid->TopRow()});
    QCOMPARE(w.Current(), QPoint(0, w.grid->TopRow()));
    Key(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(w.grid->TopRow(), 1);
    QVERIFY(view.contains(w.grid->CellRect(0, 1)));
  }

  // ---- A modal window opened from inside the press

  void noDragAfterAModalWindowInsideThePress_data() {
    // The handler runs inside the mouse press, so a dialog it opens can swallow the release the
    // grid is waiting for. Without a dialog, moving from (1, 2) to (1, 4) selects three cells;
    // after one, the same movement must select nothing more, whether or not the button was let go
    // in the dialog.
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<bool>("releaseInDialog");
    QTest::addColumn<QRect>("expectedSelection");
    QTest::newRow("without a dialog the held button drags a range")
        << false << false << QRect(QPoint(1, 2), QPoint(1, 4));
    QTest::newRow("a dialog that took the release ends the press")
        << true << true << QRect(QPoint(1, 2), QPoint(1, 2));
    QTest::newRow("a dialog closed while the button is held ends the press")
        << true << false << QRect(QPoint(1, 2), QPoint(1, 2));
  }
  void noDragAfterAModalWindowInsideThePress() {
    QFETCH(bool, dialog);
    QFETCH(bool, releaseInDialog);
    QFETCH(QRect, expectedSelection);
    GridWindow w(6);
    QVERIFY(w.Show());
    bool dialogShown = false;
    if (dialog) {
      w.duringSelect = [&] {
        QDialog modal(w.window.get());
        // Set up before exec(), which does not return until the dialog is closed.
        ModalAnswer answer([&](QWidget* shown) {
          dialogShown = shown == &modal;
          // The release goes to the dialog, so the grid's viewport does not see it.
          if (releaseInDialog) QTest::mouseRelease(shown, Qt::LeftButton, {}, QPoint(5, 5));
          modal.reject();
        });
        modal.exec();
      };
    }
    QWidget* viewport = w.grid->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, PointOf(w.grid, {1, 2}));
    QCOMPARE(dialogShown, dialog);
    QTest::mouseMove(viewport, PointOf(w.grid, {1, 4}));
    QCOMPARE(w.grid->Selection(), expectedSelection);
    QCOMPARE(w.Current(), QPoint(1, 2));
    // Dragging extends the range without moving the current cell, so the press stays the only
    // event; the release below adds none either.
    QCOMPARE(w.log, QStringList{"select 1,2"});
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, PointOf(w.grid, {1, 4}));
    QCOMPARE(w.log, QStringList{"select 1,2"});
  }

  void aModalWindowInsideAKeyPressStillMoves() {
    GridWindow w(4);
    QVERIFY(w.Show());
    w.duringSelect = [&] {
      QDialog modal(w.window.get());
      ModalAnswer answer([&](QWidget*) { modal.accept(); });
      modal.exec();
    };
    Key(Qt::Key_Right);
    // The dialog ends a mouse press, but not the move itself: once the handler returns with a yes,
    // the cell changes as usual.
    QCOMPARE(w.Current(), QPoint(1, 1));
    QCOMPARE(w.log, QStringList{"select 1,1"});
  }

  // ---- Robustness

  void aMegabyteInACell() {
    GridWindow w(3);
    QVERIFY(w.Show());
    const QString huge(1 << 20, u'W');
    w.grid->SetCell(0, 1, huge);
    qsizetype reported = 0;
    // Keeps only the length, replacing the handler that would copy the whole text into the log.
    w.grid->OnSetEditText = [&](int, int, const QString& value) { reported = value.size(); };
    w.Paint();
    Key(Qt::Key_F2);
    QCOMPARE(w.grid->Editor()->text().size(), huge.size());
    Key(Qt::Key_End);
    Type("x");  // beyond the edit limit: refused, the text stays whole
    QCOMPARE(w.grid->Cell(0, 1), huge);
    // A text set by the program may exceed the edit limit and can still be shortened: 1048576
    // characters become 1048575, without being cut down to the limit.
    Key(Qt::Key_Backspace);
    QCOMPARE(reported, huge.size() - 1);
    QCOMPARE(w.grid->Cell(0, 1).size(), huge.size() - 1);
    w.Paint();
  }

  void typingStopsAtTheEditLimit() {
    GridWindow w(3);
    QVERIFY(w.Show());
    // The cell is emptied first, so the whole limit is available to the paste and the result is
    // exactly that many characters. The letter lies outside ASCII, so a limit counted in UTF-8
    // bytes would show.
    w.grid->SetCell(0, 1, QString());
    Key(Qt::Key_F2);
    QGuiApplication::clipboard()->setText(QString(5000, u'Ж'));
    QTest::keySequence(w.grid->Editor(), QKeySequence::Paste);
    QCOMPARE(w.grid->Cell(0, 1), QString(kMaxTypedChars, u'Ж'));
  }

  // Each row calls one setter with a value that makes no sense and lists the counts and the
  // current cell afterwards. The starting point is 3 rows, 2 columns, 1 fixed row and the current
  // cell (0, 1).
  void countsAndSizesOutOfRange_data() {
    QTest::addColumn<QString>("setter");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expectedRows");
    QTest::addColumn<int>("expectedCols");
    QTest::addColumn<int>("expectedFixedRows");
    QTest::addColumn<QPoint>("expectedCell");
    // The single row left can't be fixed as well, or there would be no cell to stand on: the fixed
    // rows drop from 1 to 0 and the current cell moves to (0, 0).
    QTest::newRow("no rows leaves one, not fixed") << "rows" << 0 << 1 << 2 << 0 << QPoint(0, 0);
    QTest::newRow("negative rows") << "rows" << -7 << 1 << 2 << 0 << QPoint(0, 0);
    QTest::newRow("huge row count is capped") << "rows" << std::numeric_limits<int>::max()
                                              << TStringGrid::kMaxCount << 2 << 1 << QPoint(0, 1);
    QTest::newRow("no columns leaves one") << "cols" << 0 << 3 << 1 << 1 << QPoint(0, 1);
    QTest::newRow("huge column count is capped") << "cols" << std::numeric_limits<int>::max() << 3
                                                 << TStringGrid::kMaxCount << 1 << QPoint(0, 1);
    // Three fixed rows out of three are cut to two, and the current cell is pushed from row 1 to
    // row 2, the one row still movable.
    QTest::newRow("all rows fixed keeps one movable")
        << "fixedRows" << 3 << 3 << 2 << 2 << QPoint(0, 2);
    QTest::newRow("negative fixed rows") << "fixedRows" << -1 << 3 << 2 << 0 << QPoint(0, 1);
    QTest::newRow("zero row height") << "height" << 0 << 3 << 2 << 1 << QPoint(0, 1);
    QTest::newRow("negative column width") << "width" << -5 << 3 << 2 << 1 << QPoint(0, 1);
    QTest::newRow("huge row height")
        << "height" << std::numeric_limits<int>::max() << 3 << 2 << 1 << QPoint(0, 1);
  }
  void countsAndSizesOutOfRange() {
    QFETCH(QString, setter);
    QFETCH(int, value);
    QFETCH(int, expectedRows);
    QFETCH(int, expectedCols);
    QFETCH(int, expectedFixedRows);
    QFETCH(QPoint, expectedCell);
    GridWindow w(3);
    QVERIFY(w.Show());
    if (setter == "rows") w.grid->SetRowCount(value);
    if (setter == "cols") w.grid->SetColCount(value);
    if (setter == "fixedRows") w.grid->SetFixedRows(value);
    if (setter == "height") w.grid->SetDefaultRowHeight(value);
    if (setter == "width") w.grid->SetDefaultColWidth(value);
    QCOMPARE(w.grid->RowCount(), expectedRows);
    QCOMPARE(w.grid->ColCount(), expectedCols);
    QCOMPARE(w.grid->FixedRows(), expectedFixedRows);
    QCOMPARE(w.Current(), expectedCell);
    // Painting with the odd counts and sizes in place has to come to an end, for example with a
    // row height of 0 or two columns of width -5.
    w.Paint();
    // Every way of moving stays inside the grid.
    for (const int key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Right, Qt::Key_Home,
                          Qt::Key_PageUp}) {
      Key(key, Qt::ControlModifier);
      Key(key);
    }
    // What holds after any sequence of moves: the current cell is inside the grid and below the
    // fixed rows.
    QVERIFY(w.grid->Row() >= w.grid->FixedRows() && w.grid->Row() < w.grid->RowCount());
    QVERIFY(w.grid->Col() >= 0 && w.grid->Col() < w.grid->ColCount());
    // Cells outside the grid on the negative side take no text and read as empty, unlike rows past
    // the end, whose texts are kept.
    w.grid->SetCell(-1, -1, "ignored");
    QCOMPARE(w.grid->Cell(-1, -1), QString());
    w.Paint();
  }
};

QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
