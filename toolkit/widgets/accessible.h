#pragma once
// What screen readers find of the layer's own widgets: windows as frames and dialogs with their
// titles, and the text grid as a table of cells with its header row. Widgets Qt already describes
// keep Qt's description; nothing here knows the programs' windows.
#include <QPoint>
#include <QString>

class QWidget;
class TStringGrid;

// Registers the descriptions with Qt's accessibility. Idempotent; every form and grid calls it.
void InstallAccessibleInterfaces();

// The accessible child index of a grid cell: cells in rows, the fixed ones included, so that the
// header row comes first. -1 when the cell lies outside the grid or beyond what an index can hold.
int GridCellIndex(const TStringGrid* grid, QPoint cell);

// A picture that only decorates (it repeats what a named control says) is left out of what a
// screen reader walks through. Hidden controls are left out anyway.
void SetDecorative(QWidget* control);
bool IsDecorative(const QWidget* control);

// Says `text` through the screen reader, as a notification of `window`, without moving the
// keyboard focus: for changes that happen where the focus is not (a vote counted by a key).
void Announce(QWidget* window, const QString& text);
// The same once `window` is the active window: a window that is being shown is first announced
// by its own activation, which would cut the text short.
void AnnounceWhenActive(QWidget* window, const QString& text);
