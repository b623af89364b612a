#pragma once
// The simple alignment the window definitions ask for: controls stacked at the top or the bottom
// of their parent, one taking what is left.
#include <QWidget>

enum class TAlign { None, Top, Bottom, Client };

// Aligned children are placed in creation order: top ones downwards from the top, bottom ones
// upwards from the bottom, a client one in what is left. Hidden ones take no room.
void SetAlign(QWidget* control, TAlign align);
TAlign AlignOf(const QWidget* control);
void AlignChildren(QWidget* parent);
