#pragma once
// The standard controls the windows are defined with. Where Qt already behaves as needed the
// class only adds the event binding; the speed button draws itself (flat look, glyph with a
// transparent key colour). None of them knows the windows that use it.
#include <QGroupBox>
#include <QWidget>

#include "bitbtn.h"
#include "checkbox.h"
#include "edit.h"
#include "label.h"
#include "panel.h"
#include "speedbutton.h"

// Places a control in its parent's client coordinates: left, top, width, height.
void SetBounds(QWidget* control, int left, int top, int width, int height);

// Qt's group box does all a window definition asks of one.
using TGroupBox = QGroupBox;
