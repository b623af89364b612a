#pragma once
// The text grid: cells of text under fixed header rows, a current cell moved only once OnSelectCell
// allows it, range selection, an in-place editor, owner drawing. No resizing of columns or rows.
#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QPainter;

struct TGridDrawState {
  bool selected = false;
  bool focused = false;
  bool fixed = false;
};

class TStringGrid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  // Starts with 5 columns of 64 and 5 rows of 24, one fixed row, no fixed column, grid lines,
  // neither range selection nor editing; the current cell is (0, 1).
  explicit TStringGrid(QWidget* parent);

  // Counts are kept between 1 and kMaxCount; fewer rows (columns) than fixed ones lowers the
  // fixed count so that one non-fixed row (column) always remains.
  static constexpr int kMaxCount = 100'000'000;
  void SetColCount(int count);
  int ColCount() const { return colCount_; }
  void SetRowCount(int count);
  int RowCount() const { return rowCount_; }
  void SetFixedRows(int count);
  int FixedRows() const { return fixedRows_; }
  void SetFixedCols(int count);
  int FixedCols() const { return fixedCols_; }
  // Sizes in pixels, without the grid line; kept between 1 and kMaxCellSize.
  static constexpr int kMaxCellSize = 100'000;
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  void SetOptions(bool gridLines, bool rangeSelect, bool editing);
  bool Editing() const { return editing_; }

  // Texts are kept by (col, row) for any non-negative pair, inside the counts or not.
  QString Cell(int col, int row) const;
  void SetCell(int col, int row, const QString& text);

  // The current cell, which is the focused one.
  int Col() const { return current_.x(); }
  int Row() const { return current_.y(); }
  // Asks OnSelectCell first; true when (col, row) is the current cell afterwards.
  bool SetCurrentCell(int col, int row);
  // Selected cells as columns (left..right) and rows (top..bottom), the current cell included.
  QRect Selection() const;
  // First non-fixed row and column shown.
  int TopRow() const;
  int LeftCol() const;

  // In viewport coordinates, without the grid line; empty for a cell that is not shown.
  QRect CellRect(int col, int row) const;
  // The cell under a point of the viewport, header cells included; (-1, -1) where there is none.
  QPoint CellAt(QPoint pos) const;

  // What a screen reader says for a cell: OnGetSpokenText's answer, else the cell's text.
  QString SpokenText(int col, int row) const;
  // For a cell whose look tells more than its text (a colour swatch over a number).
  std::function<QString(int ACol, int ARow, const QString& text)> OnGetSpokenText;

  bool EditorOpen() const { return editorOpen_; }
  QLineEdit* Editor() const { return editor_; }

  // Before the current cell moves (click on another cell, navigation keys, SetCurrentCell, fewer
  // rows or columns); the move happens only if CanSelect stays true, except that a cell removed
  // by fewer rows or columns is left anyway. Extending the range (Shift, drag) raises nothing.
  std::function<void(int ACol, int ARow, bool& CanSelect)> OnSelectCell;
  // For each painted cell, after its background and text and before the focus frame; not for
  // the cell under the open editor. The canvas is clipped to the cell.
  std::function<void(int ACol, int ARow, const QRect& rect, TGridDrawState state, QPainter& canvas)>
      OnDrawCell;
  // At every change of the editor's text, after the cell holds it, and once when the editor
  // closes (after Escape, with the text from before editing).
  std::function<void(int ACol, int ARow, const QString& value)> OnSetEditText;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Geometry. Pixel positions are 64-bit so that no count or size can overflow them.
  int LineWidth() const { return gridLines_ ? 1 : 0; }
  qint64 ColPitch() const { return qint64(colWidth_) + LineWidth(); }
  qint64 RowPitch() const { return qint64(rowHeight_) + LineWidth(); }
  qint64 ColLeft(int col) const;
  qint64 RowTop(int row) const;
  int ColAtX(qint64 x) const;
  int RowAtY(qint64 y) const;
  int VisibleCols() const;
  int VisibleRows() const;
  void UpdateScrollBars();
  void EnsureVisible(QPoint cell);

  // Cells and the current cell.
  bool IsInside(QPoint cell) const;
  bool IsFixed(QPoint cell) const;
  bool IsSelectable(QPoint cell) const { return IsInside(cell) && !IsFixed(cell); }
  QPoint ClampedToSelectable(QPoint cell) const;
  bool AskSelectCell(QPoint cell);
  bool MoveCurrent(QPoint target);
  void PlaceCurrent(QPoint cell);
  void KeepCurrentInside();
  void StructureChanged();
  void ExtendSelection(QPoint end);
  void StoreText(QPoint cell, const QString& text);
  void UpdateCell(QPoint cell);

  // Keyboard and mouse.
  std::optional<QPoint> KeyTarget(int key, Qt::KeyboardModifiers modifiers, QPoint from) const;
  bool Navigate(int key, Qt::KeyboardModifiers modifiers);
  bool EditorKey(QKeyEvent* event);
  void Press(QPoint cell, Qt::KeyboardModifiers modifiers);
  void FocusLeft(Qt::FocusReason reason);

  // The in-place editor, always on the current cell.
  void OpenEditor();
  void CloseEditor(bool restore);
  void PlaceEditor();
  void EditorTextEdited(const QString& text);
  void RaiseSetEditText(QPoint cell, const QString& value);

  // Screen readers: the current cell, a cell's new text, a new shape.
  void AnnounceCurrent();
  void AnnounceText(QPoint cell);
  void AnnounceStructure();

  // Painting.
  TGridDrawState DrawState(QPoint cell) const;
  void PaintCell(QPainter& painter, QPoint cell, const QRect& rect);
  void PaintGridLines(QPainter& painter, QPoint cell, const QRect& rect);
  void PaintText(QPainter& painter, const QString& text, const QRect& rect, TGridDrawState state);
  void PaintFocusFrame(QPainter& painter, const QRect& rect);
  QColor BackgroundColor(TGridDrawState state) const;
  QColor TextColor(TGridDrawState state) const;
  void RaiseDrawCell(QPainter& painter, QPoint cell, const QRect& rect, TGridDrawState state);

  static quint64 Key(QPoint cell) { return (quint64(quint32(cell.x())) << 32) | quint32(cell.y()); }

  QHash<quint64, QString> cells_;
  int colCount_ = 5;
  int rowCount_ = 5;
  int fixedCols_ = 0;
  int fixedRows_ = 1;
  int colWidth_ = 64;
  int rowHeight_ = 24;
  bool gridLines_ = true;
  bool rangeSelect_ = false;
  bool editing_ = false;

  QPoint current_{0, 1};
  QPoint selectionEnd_{0, 1};  // the far corner of the selection; the current cell is the other
  bool dragging_ = false;
  bool painting_ = false;
  bool forwardingKey_ = false;

  QLineEdit* editor_ = nullptr;
  bool editorOpen_ = false;
  QString textBeforeEdit_;
};
