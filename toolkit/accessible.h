#pragma once
// What screen readers find of the layer's own widgets: windows as frames and dialogs with their
// titles, and the text grid as a table of cells with its header row. Widgets Qt already describes
// keep Qt's description; nothing here knows the programs' windows.
#include <QPoint>

class TStringGrid;

// Registers the descriptions with Qt's accessibility. Idempotent; every form and grid calls it.
void InstallAccessibleInterfaces();

// The accessible child index of a grid cell: cells in rows, the fixed ones included, so that the
// header row comes first. -1 when the cell lies outside the grid or beyond what an index can hold.
int GridCellIndex(const TStringGrid* grid, QPoint cell);
