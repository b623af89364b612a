#include "bitbtn.h"

#include <QKeyEvent>

#include "enterclick.h"
#include "handlererrors.h"

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { RunHandler(this, OnClick); });
}

// Qt's push button takes Return only as a default button, which this one is not: Return elsewhere
// in the window presses nothing. A held key clicks once, as a held Space does.
void TBitBtn::keyPressEvent(QKeyEvent* event) {
  if (!ClickedByEnter(*this, *event)) QPushButton::keyPressEvent(event);
}
