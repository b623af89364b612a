#include "stringgrid.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <limits>
#include <vector>

#include "accessible.h"
#include "graphics.h"
#include "handlererrors.h"

namespace {

// Notices what ends a mouse press while a handler runs inside it: a modal window that blocks ours
// (its nested loop takes the release) or a release delivered anywhere. Either way the button is no
// longer held for this grid, whatever the buttons of the next move say.
class PressWatch : public QObject {
 public:
  PressWatch() { QCoreApplication::instance()->installEventFilter(this); }
  ~PressWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool Interrupted() const { return interrupted_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const auto type = event->type();
    if (type == QEvent::WindowBlocked || type == QEvent::MouseButtonRelease) interrupted_ = true;
    return false;
  }

 private:
  bool interrupted_ = false;
};

// Runs a handler through the guard; false only when it ended in an exception.
bool Guarded(const QWidget* source, const std::function<void()>& handler) {
  bool started = false;
  bool finished = false;
  RunHandler(source, [&] {
    started = true;
    handler();
    finished = true;
  });
  return !started || finished;
}

// Laying out a megabyte of text only to clip it to one cell would stall the paint; no glyph is
// narrower than a pixel, so a cell never shows more characters than it is wide.
QString ShownPart(const QString& text, int width) {
  qsizetype n = std::min<qsizetype>(text.size(), qsizetype(std::max(width, 0)) + 16);
  if (n < text.size() && n > 0 && text.at(n - 1).isHighSurrogate()) --n;
  return text.left(n);
}

// The fixed indices, then those from `first` on, as long as they start inside `extent` pixels.
std::vector<int> ShownIndices(int fixed, int first, int count, qint64 pitch, int extent) {
  std::vector<int> shown;
  qint64 pos = 0;
  for (int i = 0; i < fixed && pos < extent; ++i, pos += pitch) shown.push_back(i);
  for (int i = first; i < count && pos < extent; ++i, pos += pitch) shown.push_back(i);
  return shown;
}

Qt::KeyboardModifiers WithoutKeypad(Qt::KeyboardModifiers modifiers) {
  return modifiers & ~Qt::KeypadModifier;
}

// A printable character typed without Ctrl or Meta starts editing the current cell.
bool IsTyping(const QKeyEvent* event) {
  if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  const QList<uint> chars = event->text().toUcs4();
  return !chars.isEmpty() && QChar::isPrint(char32_t(chars.front()));
}

const QColor kLineColor(192, 192, 192);

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallAccessibleInterfaces();
  setFocusPolicy(Qt::StrongFocus);
  editor_ = new QLineEdit(viewport());
  editor_->setFrame(false);
  editor_->setMaxLength(kMaxTypedChars);
  editor_->hide();
  editor_->installEventFilter(this);
  connect(editor_, &QLineEdit::textEdited, this, &TStringGrid::EditorTextEdited);
  UpdateScrollBars();
}

// ---- Counts, sizes, options

void TStringGrid::SetColCount(int count) {
  count = std::clamp(count, 1, kMaxCount);
  if (count == colCount_) return;
  colCount_ = count;
  fixedCols_ = std::min(fixedCols_, count - 1);
  StructureChanged();
}

void TStringGrid::SetRowCount(int count) {
  count = std::clamp(count, 1, kMaxCount);
  if (count == rowCount_) return;
  rowCount_ = count;
  fixedRows_ = std::min(fixedRows_, count - 1);
  StructureChanged();
}

void TStringGrid::SetFixedRows(int count) {
  count = std::clamp(count, 0, rowCount_ - 1);
  if (count == fixedRows_) return;
  fixedRows_ = count;
  StructureChanged();
}

void TStringGrid::SetFixedCols(int count) {
  count = std::clamp(count, 0, colCount_ - 1);
  if (count == fixedCols_) return;
  fixedCols_ = count;
  StructureChanged();
}

void TStringGrid::SetDefaultColWidth(int width) {
  colWidth_ = std::clamp(width, 1, kMaxCellSize);
  StructureChanged();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  rowHeight_ = std::clamp(height, 1, kMaxCellSize);
  StructureChanged();
}

void TStringGrid::SetOptions(bool gridLines, bool rangeSelect, bool editing) {
  gridLines_ = gridLines;
  rangeSelect_ = rangeSelect;
  if (!rangeSelect_) selectionEnd_ = current_;
  editing_ = editing;
  if (!editing_) CloseEditor(false);
  StructureChanged();
}

// Scroll ranges follow the new shape first, so that the current cell, if it has to move, is
// brought into a view that already fits.
void TStringGrid::StructureChanged() {
  UpdateScrollBars();
  viewport()->update();
  AnnounceStructure();
  KeepCurrentInside();
  PlaceEditor();
}

// ---- Texts

QString TStringGrid::Cell(int col, int row) const {
  if (col < 0 || row < 0) return {};
  return cells_.value(Key({col, row}));
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  const QPoint cell(col, row);
  StoreText(cell, text);
  // The open editor shows the cell's text, so a text set by program shows there too.
  if (editorOpen_ && cell == current_ && editor_->text() != text) editor_->setText(text);
  UpdateCell(cell);
}

void TStringGrid::StoreText(QPoint cell, const QString& text) {
  if (cell.x() < 0 || cell.y() < 0) return;
  const bool changed = Cell(cell.x(), cell.y()) != text;
  if (text.isEmpty())
    cells_.remove(Key(cell));
  else
    cells_.insert(Key(cell), text);
  if (changed) AnnounceText(cell);
}

QString TStringGrid::SpokenText(int col, int row) const {
  const QString text = Cell(col, row);
  const auto handler = OnGetSpokenText;
  if (!handler) return text;
  QString spoken = text;
  // A screen reader asks at any time: a failing handler leaves the plain text, and no error box.
  try {
    spoken = handler(col, row, text);
  } catch (...) {
  }
  return spoken;
}

void TStringGrid::UpdateCell(QPoint cell) {
  const QRect rect = CellRect(cell.x(), cell.y());
  if (!rect.isNull()) viewport()->update(rect);
}

// ---- Geometry

int TStringGrid::TopRow() const { return std::max(fixedRows_, verticalScrollBar()->value()); }
int TStringGrid::LeftCol() const { return std::max(fixedCols_, horizontalScrollBar()->value()); }

qint64 TStringGrid::ColLeft(int col) const {
  const qint64 fixedPart = qint64(std::min(col, fixedCols_)) * ColPitch();
  return col < fixedCols_ ? fixedPart : fixedPart + qint64(col - LeftCol()) * ColPitch();
}

qint64 TStringGrid::RowTop(int row) const {
  const qint64 fixedPart = qint64(std::min(row, fixedRows_)) * RowPitch();
  return row < fixedRows_ ? fixedPart : fixedPart + qint64(row - TopRow()) * RowPitch();
}

// A grid line belongs to the cell before it. The result may lie beyond the counts.
int TStringGrid::ColAtX(qint64 x) const {
  if (x < 0) return -1;
  const qint64 fixedPart = qint64(fixedCols_) * ColPitch();
  const qint64 col = x < fixedPart ? x / ColPitch() : LeftCol() + (x - fixedPart) / ColPitch();
  return int(std::min<qint64>(col, kMaxCount));
}

int TStringGrid::RowAtY(qint64 y) const {
  if (y < 0) return -1;
  const qint64 fixedPart = qint64(fixedRows_) * RowPitch();
  const qint64 row = y < fixedPart ? y / RowPitch() : TopRow() + (y - fixedPart) / RowPitch();
  return int(std::min<qint64>(row, kMaxCount));
}

// Whole non-fixed columns (rows) that fit beside the fixed ones, the last one's line allowed to be
// cut; at least one, so that scrolling and paging always make progress.
int TStringGrid::VisibleCols() const {
  const qint64 free = viewport()->width() - qint64(fixedCols_) * ColPitch() + LineWidth();
  return int(std::clamp<qint64>(free / ColPitch(), 1, kMaxCount));
}

int TStringGrid::VisibleRows() const {
  const qint64 free = viewport()->height() - qint64(fixedRows_) * RowPitch() + LineWidth();
  return int(std::clamp<qint64>(free / RowPitch(), 1, kMaxCount));
}

QPoint TStringGrid::CellAt(QPoint pos) const {
  const QPoint cell(ColAtX(pos.x()), RowAtY(pos.y()));
  return IsInside(cell) ? cell : QPoint(-1, -1);
}

QRect TStringGrid::CellRect(int col, int row) const {
  if (!IsInside({col, row})) return {};
  if ((col >= fixedCols_ && col < LeftCol()) || (row >= fixedRows_ && row < TopRow())) return {};
  const qint64 left = ColLeft(col);
  const qint64 top = RowTop(row);
  if (left >= viewport()->width() || top >= viewport()->height()) return {};
  return QRect(int(left), int(top), colWidth_, rowHeight_);
}

// The scroll bars hold the first shown non-fixed row and column, in cells: the fixed ones never
// scroll and the last cell can be scrolled fully into view.
void TStringGrid::UpdateScrollBars() {
  const int rows = VisibleRows();
  const int cols = VisibleCols();
  verticalScrollBar()->setRange(fixedRows_, std::max(fixedRows_, rowCount_ - rows));
  verticalScrollBar()->setPageStep(rows);
  horizontalScrollBar()->setRange(fixedCols_, std::max(fixedCols_, colCount_ - cols));
  horizontalScrollBar()->setPageStep(cols);
}

void TStringGrid::EnsureVisible(QPoint cell) {
  if (cell.y() >= fixedRows_) {
    const int rows = VisibleRows();
    if (cell.y() < TopRow())
      verticalScrollBar()->setValue(cell.y());
    else if (cell.y() >= TopRow() + rows)
      verticalScrollBar()->setValue(cell.y() - rows + 1);
  }
  if (cell.x() >= fixedCols_) {
    const int cols = VisibleCols();
    if (cell.x() < LeftCol())
      horizontalScrollBar()->setValue(cell.x());
    else if (cell.x() >= LeftCol() + cols)
      horizontalScrollBar()->setValue(cell.x() - cols + 1);
  }
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
  PlaceEditor();
}

void TStringGrid::scrollContentsBy(int, int) {
  PlaceEditor();
  viewport()->update();
}

// ---- Current cell and selection

bool TStringGrid::IsInside(QPoint cell) const {
  return cell.x() >= 0 && cell.x() < colCount_ && cell.y() >= 0 && cell.y() < rowCount_;
}

bool TStringGrid::IsFixed(QPoint cell) const {
  return cell.x() < fixedCols_ || cell.y() < fixedRows_;
}

QPoint TStringGrid::ClampedToSelectable(QPoint cell) const {
  return {std::clamp(cell.x(), fixedCols_, colCount_ - 1),
          std::clamp(cell.y(), fixedRows_, rowCount_ - 1)};
}

QRect TStringGrid::Selection() const {
  return QRect(QPoint(std::min(current_.x(), selectionEnd_.x()),
                      std::min(current_.y(), selectionEnd_.y())),
               QPoint(std::max(current_.x(), selectionEnd_.x()),
                      std::max(current_.y(), selectionEnd_.y())));
}

bool TStringGrid::SetCurrentCell(int col, int row) { return MoveCurrent({col, row}); }

// A handler that throws vetoes the move, as one that says no.
bool TStringGrid::AskSelectCell(QPoint cell) {
  const auto handler = OnSelectCell;  // a copy: the handler may rebind the event
  if (!handler) return true;
  bool canSelect = true;
  const bool finished = Guarded(this, [&] { handler(cell.x(), cell.y(), canSelect); });
  return finished && canSelect;
}

// The handler runs while the old cell is still current; it may change the grid, so the target is
// checked again afterwards. Leaving the cell closes the editor.
bool TStringGrid::MoveCurrent(QPoint target) {
  if (!IsSelectable(target)) return false;
  if (target == current_) {
    selectionEnd_ = current_;
    viewport()->update();
    return true;
  }
  const QPointer<TStringGrid> alive(this);
  if (!AskSelectCell(target) || !alive) return false;
  CloseEditor(false);
  if (!alive || !IsSelectable(target)) return false;
  PlaceCurrent(target);
  return true;
}

void TStringGrid::PlaceCurrent(QPoint cell) {
  current_ = cell;
  selectionEnd_ = cell;
  EnsureVisible(cell);
  viewport()->update();
  AnnounceCurrent();
}

// After fewer rows or columns, or more fixed ones, the current cell moves to the nearest cell that
// is left: same column, last row. The handler is asked first, but cannot keep a cell that is gone.
void TStringGrid::KeepCurrentInside() {
  selectionEnd_ = ClampedToSelectable(selectionEnd_);
  if (IsSelectable(current_)) return;
  const QPointer<TStringGrid> alive(this);
  CloseEditor(false);
  if (!alive) return;
  AskSelectCell(ClampedToSelectable(current_));
  if (!alive) return;
  if (!IsSelectable(current_)) PlaceCurrent(ClampedToSelectable(current_));
}

// Range selection moves the far corner; the current cell stays and OnSelectCell is not asked.
void TStringGrid::ExtendSelection(QPoint end) {
  if (!rangeSelect_) return;
  const QPointer<TStringGrid> alive(this);
  CloseEditor(false);
  if (!alive) return;
  selectionEnd_ = ClampedToSelectable(end);
  EnsureVisible(selectionEnd_);
  viewport()->update();
}

// ---- Keyboard

std::optional<QPoint> TStringGrid::KeyTarget(int key, Qt::KeyboardModifiers modifiers,
                                             QPoint from) const {
  const bool ctrl = modifiers & Qt::ControlModifier;
  const QPoint first(fixedCols_, fixedRows_);
  const QPoint last(colCount_ - 1, rowCount_ - 1);
  switch (key) {
    case Qt::Key_Up: return QPoint(from.x(), from.y() - 1);
    case Qt::Key_Down: return QPoint(from.x(), from.y() + 1);
    case Qt::Key_Left: return QPoint(from.x() - 1, from.y());
    case Qt::Key_Right: return QPoint(from.x() + 1, from.y());
    case Qt::Key_Home: return ctrl ? first : QPoint(first.x(), from.y());
    case Qt::Key_End: return ctrl ? last : QPoint(last.x(), from.y());
    case Qt::Key_PageUp: return QPoint(from.x(), from.y() - VisibleRows());
    case Qt::Key_PageDown: return QPoint(from.x(), from.y() + VisibleRows());
    default: return std::nullopt;
  }
}

// True for a navigation key, handled or not.
bool TStringGrid::Navigate(int key, Qt::KeyboardModifiers modifiers) {
  modifiers = WithoutKeypad(modifiers);
  const bool extend = rangeSelect_ && (modifiers & Qt::ShiftModifier);
  const auto target = KeyTarget(key, modifiers, extend ? selectionEnd_ : current_);
  if (!target) return false;
  const QPoint cell = ClampedToSelectable(*target);
  if (extend) {
    ExtendSelection(cell);
    return true;
  }
  if (cell == current_) return true;
  const int rowsMoved = cell.y() - current_.y();
  const int top = TopRow();
  const QPointer<TStringGrid> alive(this);
  if (MoveCurrent(cell) && alive && (key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
    // Paging moves the view along, so the current row keeps its place on the screen.
    verticalScrollBar()->setValue(top + rowsMoved);
    EnsureVisible(current_);
  }
  return true;
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  if (editorOpen_) {
    // A key the editor left unused comes up here and goes on to the window; one sent to the grid
    // itself while it edits belongs to the editor.
    if (editor_->hasFocus() || forwardingKey_) {
      event->ignore();
      return;
    }
    const QScopedValueRollback<bool> forwarding(forwardingKey_, true);
    QCoreApplication::sendEvent(editor_, event);
    return;
  }
  const int key = event->key();
  if (Navigate(key, event->modifiers())) return;
  if (!editing_) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) {
    OpenEditor();
  } else if (IsTyping(event)) {
    // As in any grid, the typed character replaces the text: the editor takes it over a full
    // selection, and its change stores the text.
    OpenEditor();
    if (editorOpen_) {
      editor_->selectAll();
      QCoreApplication::sendEvent(editor_, event);
    }
  } else {
    QAbstractScrollArea::keyPressEvent(event);
  }
}

// Keys the editor passes to the grid: closing keys, vertical moves, and horizontal moves that
// would leave the text.
bool TStringGrid::EditorKey(QKeyEvent* event) {
  const int key = event->key();
  const auto modifiers = WithoutKeypad(event->modifiers());
  const bool atStart = editor_->cursorPosition() == 0 && !editor_->hasSelectedText();
  const bool atEnd =
      editor_->cursorPosition() == editor_->text().size() && !editor_->hasSelectedText();
  switch (key) {
    case Qt::Key_Escape: CloseEditor(true); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: CloseEditor(false); return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      const QPointer<TStringGrid> alive(this);
      CloseEditor(false);
      if (alive) focusNextPrevChild(key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
      return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return Navigate(key, modifiers);
    case Qt::Key_Home:
    case Qt::Key_End: return (modifiers & Qt::ControlModifier) && Navigate(key, modifiers);
    case Qt::Key_Left: return modifiers == Qt::NoModifier && atStart && Navigate(key, modifiers);
    case Qt::Key_Right: return modifiers == Qt::NoModifier && atEnd && Navigate(key, modifiers);
    default: return false;
  }
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_ && editorOpen_) {
    if (event->type() == QEvent::KeyPress && EditorKey(static_cast<QKeyEvent*>(event))) return true;
    if (event->type() == QEvent::FocusOut) FocusLeft(static_cast<QFocusEvent*>(event)->reason());
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}

// Qt announces the widget's own focus once this returns; the cell that has it comes after, so that
// a screen reader ends on the cell.
void TStringGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update(CellRect(current_.x(), current_.y()));  // the focus frame comes
  QMetaObject::invokeMethod(this, &TStringGrid::AnnounceCurrent, Qt::QueuedConnection);
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
  FocusLeft(event->reason());
  viewport()->update(CellRect(current_.x(), current_.y()));  // and goes with the focus
  QAbstractScrollArea::focusOutEvent(event);
}

// The editor closes when the focus goes to another control, not when another window or a popup
// (such as the editor's own context menu) takes it for a while.
void TStringGrid::FocusLeft(Qt::FocusReason reason) {
  if (!editorOpen_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
    return;
  const QWidget* now = QApplication::focusWidget();
  if (now == editor_ || now == this) return;
  CloseEditor(false);
}

// ---- Mouse

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  dragging_ = false;
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  const QPoint cell(ColAtX(pos.x()), RowAtY(pos.y()));
  if (IsSelectable(cell)) Press(cell, event->modifiers());  // not a header, not past the cells
}

void TStringGrid::Press(QPoint cell, Qt::KeyboardModifiers modifiers) {
  const QPointer<TStringGrid> alive(this);
  if (rangeSelect_ && (modifiers & Qt::ShiftModifier)) {
    ExtendSelection(cell);
    dragging_ = true;
  } else if (cell == current_) {
    selectionEnd_ = current_;
    viewport()->update();
    if (editing_)
      OpenEditor();
    else
      dragging_ = true;
  } else {
    const PressWatch watch;
    const bool moved = MoveCurrent(cell);
    if (!alive) return;
    dragging_ = moved && !watch.Interrupted();
  }
  // A vetoed click leaves the editor open, but the click gave the focus to the grid.
  if (alive && editorOpen_ && !editor_->hasFocus()) editor_->setFocus(Qt::MouseFocusReason);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
    dragging_ = false;
    return;
  }
  const QPoint pos = event->position().toPoint();
  ExtendSelection(QPoint(ColAtX(std::max(pos.x(), 0)), RowAtY(std::max(pos.y(), 0))));
}

void TStringGrid::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

// ---- Editor

void TStringGrid::OpenEditor() {
  if (!editing_ || editorOpen_ || !IsSelectable(current_)) return;
  EnsureVisible(current_);
  textBeforeEdit_ = Cell(current_.x(), current_.y());
  // Typing stops at the edit limit, but a longer text set by program opens whole.
  editor_->setMaxLength(
      static_cast<int>(std::max<qsizetype>(kMaxTypedChars, textBeforeEdit_.size())));
  editor_->setText(textBeforeEdit_);
  // The editor is spoken as its column's heading, or as the grid where there is none.
  QString heading = fixedRows_ > 0 ? SpokenText(current_.x(), 0) : QString();
  editor_->setAccessibleName(heading.isEmpty() ? accessibleName() : heading);
  editorOpen_ = true;
  PlaceEditor();
  editor_->show();
  editor_->setFocus(Qt::OtherFocusReason);
  UpdateCell(current_);
}

// Escape restores the text from before editing; either way the closing is reported once.
void TStringGrid::CloseEditor(bool restore) {
  if (!editorOpen_) return;
  editorOpen_ = false;
  const QPoint cell = current_;
  if (restore) StoreText(cell, textBeforeEdit_);
  if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
  editor_->hide();
  UpdateCell(cell);
  RaiseSetEditText(cell, Cell(cell.x(), cell.y()));
}

void TStringGrid::PlaceEditor() {
  if (!editorOpen_) return;
  const QRect rect = CellRect(current_.x(), current_.y());
  // A cell scrolled out of sight takes its editor, and the keyboard focus in it, out of sight.
  const QSize size(colWidth_, rowHeight_);
  editor_->setGeometry(rect.isNull() ? QRect(QPoint(-size.width() - 1, -size.height() - 1), size)
                                     : rect);
}

void TStringGrid::EditorTextEdited(const QString& text) {
  if (!editorOpen_) return;
  const QString value = text;  // the signal's argument belongs to the editor
  StoreText(current_, value);
  UpdateCell(current_);
  RaiseSetEditText(current_, value);
}

void TStringGrid::RaiseSetEditText(QPoint cell, const QString& value) {
  const auto handler = OnSetEditText;
  if (handler) RunHandler(this, [&] { handler(cell.x(), cell.y(), value); });
}

// ---- Screen readers
// Qt passes these on only while a screen reader listens (or a test's handler does); they cost a
// lookup otherwise.

void TStringGrid::AnnounceCurrent() {
  const int index = GridCellIndex(this, current_);
  if (index < 0) return;
  if (hasFocus()) {
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
  }
  QAccessibleEvent selection(this, QAccessible::Selection);
  selection.setChild(index);
  QAccessible::updateAccessibility(&selection);
}

void TStringGrid::AnnounceText(QPoint cell) {
  const int index = GridCellIndex(this, cell);
  if (index < 0) return;
  QAccessibleEvent changed(this, QAccessible::NameChanged);
  changed.setChild(index);
  QAccessible::updateAccessibility(&changed);
}

void TStringGrid::AnnounceStructure() {
  QAccessibleTableModelChangeEvent changed(this, QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&changed);
}

// ---- Painting

TGridDrawState TStringGrid::DrawState(QPoint cell) const {
  TGridDrawState state;
  state.fixed = IsFixed(cell);
  state.focused = !state.fixed && cell == current_;
  state.selected = !state.fixed && Selection().contains(cell);
  return state;
}

QColor TStringGrid::BackgroundColor(TGridDrawState state) const {
  if (state.fixed) return BtnFaceColor();
  if (state.selected && !state.focused) return palette().color(QPalette::Highlight);
  return palette().color(QPalette::Base);
}

QColor TStringGrid::TextColor(TGridDrawState state) const {
  if (state.fixed) return WindowTextColor();
  if (state.selected && !state.focused) return palette().color(QPalette::HighlightedText);
  return palette().color(QPalette::Text);
}

void TStringGrid::paintEvent(QPaintEvent* event) {
  // A handler that opens a window while the grid paints (an error box) lets the nested loop ask
  // for this paint again; that request is dropped rather than painting with a second painter.
  if (painting_) return;
  const QScopedValueRollback<bool> busy(painting_, true);
  QPainter painter(viewport());
  painter.fillRect(event->rect(), palette().color(QPalette::Base));
  const QRect area = viewport()->rect();
  const auto rows = ShownIndices(fixedRows_, TopRow(), rowCount_, RowPitch(), area.height());
  const auto cols = ShownIndices(fixedCols_, LeftCol(), colCount_, ColPitch(), area.width());
  for (const int row : rows) {
    for (const int col : cols) {
      const QRect rect = CellRect(col, row);  // empty if a handler has shrunk the grid meanwhile
      if (rect.isNull() || !rect.adjusted(0, 0, 1, 1).intersects(event->rect())) continue;
      PaintGridLines(painter, {col, row}, rect);
      PaintCell(painter, {col, row}, rect);
    }
  }
}

void TStringGrid::PaintGridLines(QPainter& painter, QPoint cell, const QRect& rect) {
  if (!gridLines_) return;
  const QColor color = IsFixed(cell) ? palette().color(QPalette::Dark) : kLineColor;
  painter.fillRect(QRect(rect.right() + 1, rect.top(), 1, rect.height() + 1), color);
  painter.fillRect(QRect(rect.left(), rect.bottom() + 1, rect.width(), 1), color);
}

void TStringGrid::PaintCell(QPainter& painter, QPoint cell, const QRect& rect) {
  if (editorOpen_ && cell == current_) return;  // the editor shows this cell
  const TGridDrawState state = DrawState(cell);
  painter.fillRect(rect, BackgroundColor(state));
  if (state.fixed) {
    // Header cells stand out as raised buttons.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
  }
  PaintText(painter, Cell(cell.x(), cell.y()), rect, state);
  RaiseDrawCell(painter, cell, rect, state);
  // The current cell is framed only while the grid has the focus, so that the frame shows where
  // the keys go.
  if (state.focused && hasFocus()) PaintFocusFrame(painter, rect);
}

void TStringGrid::PaintText(QPainter& painter, const QString& text, const QRect& rect,
                            TGridDrawState state) {
  if (text.isEmpty()) return;
  painter.save();
  painter.setClipRect(rect);
  painter.setFont(font());
  painter.setPen(TextColor(state));
  const QRect box(rect.left() + 2, rect.top() + 2, std::max(rect.width() - 2, 0),
                  std::max(rect.height() - 2, 0));
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   ShownPart(text, rect.width()));
  painter.restore();
}

// The handler gets the canvas set up for the cell: clipped to it, in the grid's font and the
// state's colours; what it changes on the canvas does not outlive the call.
void TStringGrid::RaiseDrawCell(QPainter& painter, QPoint cell, const QRect& rect,
                                TGridDrawState state) {
  const auto handler = OnDrawCell;
  if (!handler) return;
  painter.save();
  painter.setClipRect(rect);
  painter.setFont(font());
  painter.setPen(TextColor(state));
  painter.setBrush(BackgroundColor(state));
  RunHandler(this, [&] { handler(cell.x(), cell.y(), rect, state, painter); });
  painter.restore();
}

// Dotted and inverting, so that it shows on any colour a handler has painted.
void TStringGrid::PaintFocusFrame(QPainter& painter, const QRect& rect) {
  painter.save();
  QPen pen(Qt::white, 1);
  pen.setDashPattern({1.0, 1.0});
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
  painter.restore();
}
