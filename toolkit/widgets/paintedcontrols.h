#pragma once
// The picture, shape and bevel controls: windowless-looking children that only paint. They take
// no focus and handle no input (a click goes on to the window), and they lay out nothing.
// TImage, TShape and TBevel keep the names the windows' definitions give these controls, so that
// a window's code reads as it was designed; SetLeft and the like are those definitions' property
// setters.
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <vector>

#include "pictures.h"

class PicturesAheadWork;
struct PictureAhead;
class TImage;

// Single-edge placement, for arrangements that set one property at a time. Sizes below 0 count
// as 0, as with SetBounds.
void SetLeft(QWidget* control, int left);
void SetTop(QWidget* control, int top);
void SetWidth(QWidget* control, int width);
void SetHeight(QWidget* control, int height);

// `picture` at `size` as TImage draws it: scaled on the calling thread (see ScalePicture), with
// the colour of its bottom-left pixel see-through when `transparent`. Small results are cached
// per picture and size. A null pixmap when `size` is empty or memory is short.
QPixmap StretchedPicture(const QImage& picture, QSize size, bool transparent);

// A picture. With Stretch it is scaled to the whole control (aspect ratio not kept), else drawn
// at its own size from the top-left. Transparent draws the colour of its bottom-left pixel as
// see-through; off by default, when the picture is drawn opaque.
class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent);
  // Keeps its own copy: later changes to `picture` do not reach the control.
  void SetPicture(const QImage& picture);
  // The picture at resource `path`, decoded when it is first needed (drawn, prepared or asked
  // for), so that a hidden window's pictures cost nothing before it shows. Blank when it cannot
  // be read.
  void SetPictureSource(const QString& path, TPictureKind kind);
  const QImage& Picture() const;
  // Decodes the picture and stretches it for `size` ahead of a paint at that size.
  void Prepare(QSize size);
  void SetStretch(bool stretch);
  bool Stretch() const { return stretch_; }
  void SetTransparent(bool transparent);
  bool Transparent() const { return transparent_; }
  // Off: an opaque stretched picture is scaled afresh for each part painted, and no copy at the
  // control's size is kept. For a large background that is seldom repainted whole, whose copy
  // would cost more memory than its repaints cost time. On by default.
  void SetKeepsStretchedCopy(bool keeps);
  // Where the picture stands: its source not yet decoded, on its way on a thread of its own
  // (PreparePicturesAhead), made there and waiting to be taken, or decoded.
  enum class PictureState { Source, Preparing, Prepared, Decoded };
  PictureState State() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend bool PreparePicturesAhead(const std::vector<PictureAhead>& pictures);
  void UpdateOpaque();
  void Decode() const;
  void TakeAhead();
  void MakeDrawn(QSize size);
  bool ScalesEachPaint() const;
  bool PaintScaled(QPainter& painter, const QRegion& region);
  mutable QImage picture_;
  mutable QString source_;  // a picture not yet decoded
  TPictureKind sourceKind_ = TPictureKind::Jpeg;
  QPixmap drawn_;    // the picture as last drawn, at the control's size when memory allowed
  QSize drawnSize_;  // the size drawn_ was made for
  qint64 drawnKey_ = 0;
  bool drawnTransparent_ = false;
  PictureScaler scaler_;  // when no stretched copy is kept
  qint64 scalerKey_ = 0;
  bool keepsStretchedCopy_ = true;
  bool stretch_ = false;
  bool transparent_ = false;
  std::shared_ptr<PicturesAheadWork> ahead_;  // the thread making the picture, until taken
  size_t aheadIndex_ = 0;
};

struct PictureAhead {
  TImage* image;
  // The control's size at its first paint; empty: the picture is only decoded (a template whose
  // picture other controls take).
  QSize size;
  // Opaque stretched copies at these sizes for the controls that show this picture (markers),
  // put in the shared cache of small pictures that StretchedPicture draws from.
  std::vector<QSize> copies = {};
};

// The pictures of a window not yet shown, made on a thread of their own (PicturesAheadWork) for
// the controls to take at their first paint. False when nothing was started: where no thread is
// affordable (ThreadsAffordable) or none can be had, the controls decode and scale when they
// first need to, as without it. Controls whose picture is decoded already, or on its way, are
// left out.
bool PreparePicturesAhead(const std::vector<PictureAhead>& pictures);

// A filled rectangle with no outline. It remembers the width it was given even when that is
// negative; such a shape, like one of width 0, draws nothing.
class TShape : public QWidget {
  Q_OBJECT
 public:
  explicit TShape(QWidget* parent);
  void SetBrushColor(const QColor& color);
  QColor BrushColor() const { return brush_; }
  void SetWidth(int width);
  int Width() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor brush_ = Qt::white;
  int width_ = 0;
};

// A lowered box outline: shadow on the top and left edges, light on the bottom and right. The
// inside is not painted.
class TBevel : public QWidget {
  Q_OBJECT
 public:
  explicit TBevel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
