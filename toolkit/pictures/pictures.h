#pragma once
// Pictures built into a program with Qt's resource system, loaded by their kind: JPEG through
// our libjpeg-turbo decoder, Windows bitmaps and PNGs through Qt's own readers. Opens no files
// and caches nothing.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <memory>

enum class TPictureKind { Jpeg, Bitmap, Png };

// A picture of `kind` from its bytes: a null image on any fault, with `error` (when given) saying
// why. It never exits and takes no memory for sizes the decoders refuse.
QImage DecodePicture(const QByteArray& data, TPictureKind kind, QString* error = nullptr);

// The picture at resource `path` (":/..."); throws ToolkitError when it is missing or damaged.
QImage LoadPicture(const QString& path, TPictureKind kind);

// The same, but a blank (null) picture instead of an error: for window definitions, which run
// outside any handler and must not fail.
QImage LoadPictureOrBlank(const QString& path, TPictureKind kind);

// `picture` as 32-bit RGB (alpha dropped) without going through Qt's conversion thread pool: a
// conversion made in strips too small for Qt to share out. A null image when memory is short.
QImage OpaquePicture(const QImage& picture);

// `picture` scaled to `size` (aspect ratio not kept), smoothly: an area average where it
// shrinks, bilinear where it grows. It runs wholly on the calling thread, since Qt's own smooth
// scaling waits on a thread pool whose threads may never start when address space is short.
// The result is opaque 32-bit RGB; a null image when `size` is empty or memory is short.
QImage ScalePicture(const QImage& picture, QSize size);

// `picture` scaled to `size` as ScalePicture scales it, with the colour of its bottom-left pixel
// (taken before scaling blurred the edges) cleared to see-through when `transparent`. On any
// thread. A null image when `size` is empty or memory is short.
QImage StretchedImage(const QImage& picture, QSize size, bool transparent);

enum class ScalePath : int;  // the scaler's instruction sets, inside it

// One picture scaled to one size, as ScalePicture scales it (the same pixels), a rectangle at a
// time: for drawing a large stretched picture in parts without ever holding it whole. Copies
// share the picture and the weights.
class PictureScaler {
 public:
  PictureScaler() = default;
  // Null when `picture` is null, `size` empty or memory short.
  PictureScaler(const QImage& picture, QSize size);
  ~PictureScaler();
  PictureScaler(const PictureScaler&);
  PictureScaler& operator=(const PictureScaler&);
  bool IsNull() const { return !plan_; }
  QSize Size() const { return size_; }
  // The part `area` of the scaled picture into the RGB32 image `into`, from its top-left. False
  // (with `into` partly written) when `area` is not within the size, `into` is smaller than it,
  // or memory is short.
  bool Draw(const QRect& area, QImage& into) const;

 private:
  struct Plan;
  // Draw through given steps, for the tests that compare them.
  friend bool DrawScaledPart(const PictureScaler&, const QRect&, QImage&, ScalePath);
  QImage source_;  // opaque 32-bit RGB
  QSize size_;
  std::shared_ptr<const Plan> plan_;
};

// The key colour of a glyph or picture drawn transparent: its bottom-left pixel's, opaque.
QRgb KeyColour(const QImage& picture);

// Clears every pixel of the 32-bit `image` whose colour, alpha aside, is `key` to transparent.
// An RGB32 image becomes premultiplied ARGB32, which its opaque pixels already are.
void ClearKeyColour(QImage& image, QRgb key);
