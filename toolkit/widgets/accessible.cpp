#include "accessible.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusFrame>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <climits>

#include "controls.h"
#include "forms.h"
#include "stringgrid.h"

// Says what it is given as a notification: screen readers speak a notification when it shows.
// One pixel, painting nothing and taking neither the pointer nor the focus.
class TAnnouncer : public QWidget {
  Q_OBJECT
 public:
  explicit TAnnouncer(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("Announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
    window->installEventFilter(this);
  }
  void Say(const QString& text) {
    setAccessibleName(text);
    show();
    raise();
  }

 protected:
  // Said once: a shown one would show again with its window, and be said again each time the
  // window is shown.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Hide) hide();
    return false;
  }
};

constexpr int kAfterActivationMs = 300;

// Announcements waiting for their window's activation, dropped when it hides first.
class TPendingAnnouncement : public QObject {
  Q_OBJECT
 public:
  TPendingAnnouncement(QWidget* window, const QString& text) : QObject(window), text_(text) {
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Hide) {
      watched->removeEventFilter(this);
      // After the screen reader has taken the activation in and said the window: Orca drops a
      // notification of a window it has not yet made its active one, and takes a moment to.
      if (event->type() == QEvent::WindowActivate)
        QTimer::singleShot(kAfterActivationMs, watched,
                           [window = static_cast<QWidget*>(watched), text = text_] {
                             if (window->isVisible()) Announce(window, text);
                           });
      deleteLater();
    }
    return false;
  }

 private:
  QString text_;
};

namespace {

const char* const kDecorativeProperty = "toolkitDecorative";

// What a screen reader walks through below a control: Qt's own choice (no windows, focus frames,
// menus or Qt's inner parts), without the hidden and the decorative controls.
QList<QWidget*> SpokenChildren(const QWidget* parent) {
  QList<QWidget*> found;
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || child->isWindow() || child->isHidden() || IsDecorative(child)) continue;
    if (qobject_cast<QFocusFrame*>(child) || qobject_cast<QMenu*>(child)) continue;
    if (child->objectName() == QLatin1String("qt_rubberband") ||
        child->objectName() == QLatin1String("qt_spinbox_lineedit"))
      continue;
    found << child;
  }
  return found;
}

template <class Base>
class WithSpokenChildren : public Base {
 public:
  using Base::Base;
  int childCount() const override { return int(SpokenChildren(this->widget()).size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> children = SpokenChildren(this->widget());
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || !child->object() || !child->object()->isWidgetType()) return -1;
    return int(SpokenChildren(this->widget()).indexOf(static_cast<QWidget*>(child->object())));
  }
};

// A screen reader asks for lists of selected cells, rows or columns; a range over a grid of
// millions of cells is reported by its count and its first entries only.
constexpr int kMaxListed = 4096;

int Clamped(qint64 n) { return int(std::clamp<qint64>(n, 0, INT_MAX)); }

bool HasFocusIn(const TStringGrid* grid) {
  return grid->hasFocus() || (grid->EditorOpen() && grid->Editor()->hasFocus());
}

class GridTable;

// One cell, the header cells included. It holds its grid weakly and its place, and reads
// everything else from the grid when asked, so a cell that a smaller grid has left is invalid.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  GridCell(TStringGrid* grid, QPoint cell) : grid_(grid), cell_(cell) {}

  TStringGrid* Grid() const { return grid_; }
  QPoint Place() const { return cell_; }
  bool IsFixed() const { return cell_.y() < grid_->FixedRows() || cell_.x() < grid_->FixedCols(); }

  bool isValid() const override {
    return grid_ && cell_.x() < grid_->ColCount() && cell_.y() < grid_->RowCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!isValid() || t != QAccessible::Name) return {};
    return grid_->SpokenText(cell_.x(), cell_.y());
  }
  void setText(QAccessible::Text, const QString&) override {}  // edited through the grid only

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect shown = grid_->CellRect(cell_.x(), cell_.y());
    if (shown.isNull()) return {};
    return QRect(grid_->viewport()->mapToGlobal(shown.topLeft()), shown.size());
  }

  QAccessible::Role role() const override {
    if (!isValid()) return QAccessible::Cell;
    if (cell_.y() < grid_->FixedRows()) return QAccessible::ColumnHeader;
    if (cell_.x() < grid_->FixedCols()) return QAccessible::RowHeader;
    return QAccessible::Cell;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    if (grid_->CellRect(cell_.x(), cell_.y()).isNull()) state.invisible = state.offscreen = true;
    if (IsFixed()) return state;
    state.focusable = state.selectable = true;
    state.focused = Current() && HasFocusIn(grid_);
    state.selected = isSelected();
    state.editable = grid_->Editing();
    state.readOnly = !grid_->Editing();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface && isValid() && !IsFixed())
      return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  bool isSelected() const override {
    return isValid() && !IsFixed() && grid_->Selection().contains(cell_);
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnIndex() const override { return isValid() ? cell_.x() - grid_->FixedCols() : -1; }
  int rowIndex() const override { return isValid() ? cell_.y() - grid_->FixedRows() : -1; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  bool Current() const { return cell_ == QPoint(grid_->Col(), grid_->Row()); }
  QPointer<TStringGrid> grid_;
  QPoint cell_;
};

// The grid as a table: its non-fixed rows and columns are the table's, the fixed row above them
// gives the column headers, a fixed column the row headers.
class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridTable(TStringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
  ~GridTable() override {
    for (const QAccessible::Id id : std::as_const(cells_))
      QAccessible::deleteAccessibleInterface(id);
  }

  TStringGrid* Grid() const { return static_cast<TStringGrid*>(widget()); }

  // The cell's interface, made at the first question and kept until the grid goes.
  QAccessibleInterface* CellInterface(QPoint cell) const {
    const TStringGrid* grid = Grid();
    if (cell.x() < 0 || cell.y() < 0 || cell.x() >= grid->ColCount() ||
        cell.y() >= grid->RowCount())
      return nullptr;
    const quint64 key = (quint64(quint32(cell.x())) << 32) | quint32(cell.y());
    if (const auto found = cells_.constFind(key); found != cells_.constEnd())
      if (QAccessibleInterface* known = QAccessible::accessibleInterface(*found)) return known;
    auto* made = new GridCell(Grid(), cell);
    cells_.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  int childCount() const override {
    return Clamped(qint64(Grid()->ColCount()) * Grid()->RowCount());
  }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    const int cols = Grid()->ColCount();
    return CellInterface(QPoint(index % cols, index / cols));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* cell = dynamic_cast<const GridCell*>(child);
    if (!cell || cell->Grid() != Grid()) return -1;
    return GridCellIndex(Grid(), cell->Place());
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = Grid()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!Grid()->viewport()->rect().contains(at)) return nullptr;
    return CellInterface(Grid()->CellAt(at));
  }
  QAccessibleInterface* focusChild() const override {
    if (!HasFocusIn(Grid())) return nullptr;
    if (Grid()->EditorOpen()) return QAccessible::queryAccessibleInterface(Grid()->Editor());
    return CellInterface(QPoint(Grid()->Col(), Grid()->Row()));
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  int columnCount() const override { return Grid()->ColCount() - Grid()->FixedCols(); }
  int rowCount() const override { return Grid()->RowCount() - Grid()->FixedRows(); }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
    return CellInterface(QPoint(column + Grid()->FixedCols(), row + Grid()->FixedRows()));
  }
  QString columnDescription(int column) const override {
    QStringList texts;
    for (int row = 0; row < Grid()->FixedRows(); ++row)
      texts << Grid()->SpokenText(column + Grid()->FixedCols(), row);
    return texts.join(QStringLiteral(", "));
  }
  QString rowDescription(int row) const override {
    QStringList texts;
    for (int col = 0; col < Grid()->FixedCols(); ++col)
      texts << Grid()->SpokenText(col, row + Grid()->FixedRows());
    return texts.join(QStringLiteral(", "));
  }

  int selectedCellCount() const override {
    const QRect s = Grid()->Selection();
    return Clamped(qint64(s.width()) * s.height());
  }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    const QRect s = Grid()->Selection();
    for (int row = s.top(); row <= s.bottom() && cells.size() < kMaxListed; ++row)
      for (int col = s.left(); col <= s.right() && cells.size() < kMaxListed; ++col)
        cells << CellInterface(QPoint(col, row));
    return cells;
  }
  // A row (column) counts as selected when the selection spans all of its cells.
  bool isRowSelected(int row) const override {
    const QRect s = Grid()->Selection();
    const int at = row + Grid()->FixedRows();
    return SpansAllColumns(s) && at >= s.top() && at <= s.bottom();
  }
  bool isColumnSelected(int column) const override {
    const QRect s = Grid()->Selection();
    const int at = column + Grid()->FixedCols();
    return SpansAllRows(s) && at >= s.left() && at <= s.right();
  }
  int selectedRowCount() const override {
    return SpansAllColumns(Grid()->Selection()) ? Grid()->Selection().height() : 0;
  }
  int selectedColumnCount() const override {
    return SpansAllRows(Grid()->Selection()) ? Grid()->Selection().width() : 0;
  }
  QList<int> selectedRows() const override {
    QList<int> rows;
    const QRect s = Grid()->Selection();
    if (!SpansAllColumns(s)) return rows;
    for (int row = s.top(); row <= s.bottom() && rows.size() < kMaxListed; ++row)
      rows << row - Grid()->FixedRows();
    return rows;
  }
  QList<int> selectedColumns() const override {
    QList<int> cols;
    const QRect s = Grid()->Selection();
    if (!SpansAllRows(s)) return cols;
    for (int col = s.left(); col <= s.right() && cols.size() < kMaxListed; ++col)
      cols << col - Grid()->FixedCols();
    return cols;
  }
  // Selecting goes through the grid's own keys and clicks, where OnSelectCell is asked.
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }

  // Cells that a smaller grid has left go; the others read their texts afresh anyway.
  void modelChange(QAccessibleTableModelChangeEvent*) override {
    for (auto it = cells_.begin(); it != cells_.end();) {
      QAccessibleInterface* cell = QAccessible::accessibleInterface(*it);
      if (cell && cell->isValid()) {
        ++it;
        continue;
      }
      if (cell) QAccessible::deleteAccessibleInterface(*it);
      it = cells_.erase(it);
    }
  }

 private:
  bool SpansAllColumns(const QRect& s) const {
    return s.left() <= Grid()->FixedCols() && s.right() >= Grid()->ColCount() - 1;
  }
  bool SpansAllRows(const QRect& s) const {
    return s.top() <= Grid()->FixedRows() && s.bottom() >= Grid()->RowCount() - 1;
  }
  mutable QHash<quint64, QAccessible::Id> cells_;
};

QList<QAccessibleInterface*> GridCell::columnHeaderCells() const {
  QList<QAccessibleInterface*> headers;
  if (!isValid()) return headers;
  const auto* table = dynamic_cast<const GridTable*>(parent());
  if (!table) return headers;
  for (int row = 0; row < grid_->FixedRows(); ++row)
    headers << table->CellInterface(QPoint(cell_.x(), row));
  return headers;
}

QList<QAccessibleInterface*> GridCell::rowHeaderCells() const {
  QList<QAccessibleInterface*> headers;
  if (!isValid()) return headers;
  const auto* table = dynamic_cast<const GridTable*>(parent());
  if (!table) return headers;
  for (int col = 0; col < grid_->FixedCols(); ++col)
    headers << table->CellInterface(QPoint(col, cell_.y()));
  return headers;
}

// A tool window is a dialog to a screen reader; every other window a frame. The name is the
// window's title, as Qt gives it for any window.
class FormWindow : public WithSpokenChildren<QAccessibleWidget> {
 public:
  explicit FormWindow(TForm* form) : WithSpokenChildren(form, QAccessible::Window) {}
  QAccessible::Role role() const override {
    const auto* form = static_cast<const TForm*>(widget());
    return form->BorderStyle() == TBorderStyle::ToolWindow ? QAccessible::Dialog
                                                           : QAccessible::Window;
  }
};

// A panel groups controls: a screen reader finds a panel under its name, not another window.
class PanelPane : public WithSpokenChildren<QAccessibleWidget> {
 public:
  explicit PanelPane(QWidget* panel) : WithSpokenChildren(panel, QAccessible::Pane) {}
};

class Notification : public QAccessibleWidget {
 public:
  explicit Notification(QWidget* announcer)
      : QAccessibleWidget(announcer, QAccessible::Notification) {}
};

QAccessibleInterface* Describe(const QString& className, QObject* object) {
  if (className == QLatin1String("TStringGrid"))
    if (auto* grid = qobject_cast<TStringGrid*>(object)) return new GridTable(grid);
  if (className == QLatin1String("TForm"))
    if (auto* form = qobject_cast<TForm*>(object)) return new FormWindow(form);
  if (className == QLatin1String("TPanel"))
    if (auto* panel = qobject_cast<TPanel*>(object)) return new PanelPane(panel);
  if (className == QLatin1String("TAnnouncer"))
    if (auto* announcer = qobject_cast<TAnnouncer*>(object)) return new Notification(announcer);
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(Describe);
    return true;
  }();
  (void)installed;
}

int GridCellIndex(const TStringGrid* grid, QPoint cell) {
  if (cell.x() < 0 || cell.y() < 0 || cell.x() >= grid->ColCount() || cell.y() >= grid->RowCount())
    return -1;
  const qint64 index = qint64(cell.y()) * grid->ColCount() + cell.x();
  return index > INT_MAX ? -1 : int(index);
}

void SetDecorative(QWidget* control) { control->setProperty(kDecorativeProperty, true); }

bool IsDecorative(const QWidget* control) {
  return control->property(kDecorativeProperty).toBool();
}

void Announce(QWidget* window, const QString& text) {
  if (!window || text.isEmpty()) return;
  window = window->window();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt 6.8 sends an announcement as such (AT-SPI's Announcement signal), which a screen reader
  // says once, as it comes, and which no object keeps to be read again later.
  QAccessibleAnnouncementEvent event(window, text);
  QAccessible::updateAccessibility(&event);
#else
  // Qt 6.4 has no announcement: a notification that shows is said.
  // A new one each time: a screen reader keeps the name it read of an object, and would say the
  // earlier text again. The last few stay (hidden) while a reader may still be reading them: keys
  // pressed in a burst announce faster than it asks.
  constexpr qsizetype kKept = 8;
  const QList<TAnnouncer*> earlier =
      window->findChildren<TAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
  for (qsizetype i = 0; i < earlier.size(); ++i) {
    if (i + kKept < earlier.size())
      delete earlier[i];
    else
      earlier[i]->hide();
  }
  (new TAnnouncer(window))->Say(text);
#endif
}

void AnnounceWhenActive(QWidget* window, const QString& text) {
  if (!window) return;
  window = window->window();
  for (auto* waiting :
       window->findChildren<TPendingAnnouncement*>(QString(), Qt::FindDirectChildrenOnly))
    delete waiting;  // the newer text says it all
  if (window->isActiveWindow())
    Announce(window, text);
  else
    new TPendingAnnouncement(window, text);
}

#include "accessible.moc"
