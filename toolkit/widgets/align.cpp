/*
 * Stacks a parent's children from its top and bottom edges and gives one of them the space
 * between. The alignment is kept as a dynamic property on the control itself, so a plain QWidget
 * can carry it. Setting it lays out the parent's children at once; after a resize, show or hide,
 * AlignChildren has to be called again.
 */
#include "align.h"

#include <QVariant>
#include <algorithm>

namespace {
const char* const kAlignProperty = "toolkitAlign";
}

void SetAlign(QWidget* control, TAlign align) {
  control->setProperty(kAlignProperty, static_cast<int>(align));
  if (control->parentWidget()) AlignChildren(control->parentWidget());
}

TAlign AlignOf(const QWidget* control) {
  const QVariant value = control->property(kAlignProperty);
  return value.isValid() ? static_cast<TAlign>(value.toInt()) : TAlign::None;
}

void AlignChildren(QWidget* parent) {
  int top = 0, bottom = parent->height();
  const int width = parent->width();
  QWidget* client = nullptr;
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    // A hidden control takes no room, so the others close up.
    if (!child || child->isWindow() || !child->isVisibleTo(parent)) continue;
    switch (AlignOf(child)) {
      case TAlign::Top:
        child->setGeometry(0, top, width, child->height());
        top += child->height();
        break;
      case TAlign::Bottom:
        bottom -= child->height();
        child->setGeometry(0, bottom, width, child->height());
        break;
      case TAlign::Client: client = child; break;
      case TAlign::None: break;
    }
  }
  // Placed last, once both stacks are known: a parent 100 high with a top child of 20 and a bottom
  // child of 30 leaves it y 20 and height 50.
  if (client) client->setGeometry(0, top, width, std::max(0, bottom - top));
}
