#pragma once
// Inside the picture control: a large opaque picture scaled straight into the buffer a widget
// paints into, instead of through a band image and drawImage. Only the picture control and its
// tests include this.
//
// It relies on what Qt 6's raster painting does for a widget, none of it promised by Qt's API;
// tst_directpaint fails when any of it stops holding:
// - a widget paints into its window's buffer, a QImage of 32 bits per pixel, through the raster
//   engine, whose paintDevice() is that image and whose drawing lands in its bits at once;
// - the painter's device transform is the widget's integer offset in the buffer (no scaling:
//   a device pixel ratio other than 1 turns the path off), and its clip is the paint event's
//   region, so that writing that region is what an opaque drawImage of it would do;
// - the buffer is not shared while it is painted (writing through bits() must not detach it);
// - nothing reads or writes the buffer between paintEvent's start and its return but the
//   painting thread, so that a second thread may write rows of its own until paintEvent ends.
// DirectTarget checks what can be checked at run time and returns null otherwise; the caller
// then draws through a band image, which needs none of it.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <vector>

#include "pictures.h"

namespace directpaint {

// The image `painter` paints into, when a picture may be written into it directly as an opaque
// drawImage would be: a raster one, opaque 32-bit, not shared, the widget merely offset in it
// (`offset`), nothing blended. Null otherwise.
QImage* DirectTarget(QPainter& painter, QPoint* offset);

// Scales `areas` (in the scaled picture's coordinates, each inside `target` once shifted by
// `offset`) straight into `target`. A paint of 256 K pixels or more has its areas' lower halves
// drawn on a second thread where one is affordable, joined before returning. False when memory
// is short.
bool ScaleInto(const PictureScaler& scaler, const std::vector<QRect>& areas, QImage& target,
               QPoint offset);

// Paints of this many pixels or more are shared with a second thread.
constexpr long long kSharedPaintPixels = 256 * 1024;

}  // namespace directpaint
