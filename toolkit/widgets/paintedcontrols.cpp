#include "paintedcontrols.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <algorithm>
#include <vector>

#include "directpaint_p.h"
#include "forms.h"
#include "pictures.h"
#include "picturesahead.h"
#include "platform.h"

void SetLeft(QWidget* control, int left) { control->move(left, control->y()); }
void SetTop(QWidget* control, int top) { control->move(control->x(), top); }
void SetWidth(QWidget* control, int width) {
  control->resize(std::max(0, width), control->height());
}
void SetHeight(QWidget* control, int height) {
  control->resize(control->width(), std::max(0, height));
}

namespace {
// Asked for by every marker at every paint: written out by hand, since QString::arg costs more
// than the lookup itself.
QString StretchedKey(const QImage& picture, QSize size, bool transparent) {
  char key[64] = "TImage:";
  char* at = key + 7;
  auto hex = [&at](quint64 value, char after) {
    char digits[16];
    int n = 0;
    do digits[n++] = "0123456789abcdef"[value & 15];
    while (value >>= 4);
    while (n) *at++ = digits[--n];
    *at++ = after;
  };
  hex(quint64(picture.cacheKey()), ':');
  hex(quint32(size.width()), 'x');
  hex(quint32(size.height()), ':');
  *at++ = transparent ? '1' : '0';
  return QString::fromLatin1(key, at - key);
}

// `stretched`, made from `picture` by StretchedImage, as the pixmap StretchedPicture returns.
QPixmap KeepStretched(const QImage& picture, QSize size, bool transparent, QImage stretched) {
  // Opaque 32-bit RGB (or premultiplied with a key colour cleared), which blits fastest.
  QPixmap pixmap = QPixmap::fromImage(std::move(stretched), Qt::NoFormatConversion);
  // Markers share one picture, so a scene of many markers scales it once per size. Large
  // pixmaps (backgrounds) stay out of the shared cache, which they would flush; their control
  // keeps them itself.
  if (!pixmap.isNull() && qint64(size.width()) * size.height() <= 256 * 256)
    QPixmapCache::insert(StretchedKey(picture, size, transparent), pixmap);
  return pixmap;
}
}  // namespace

QPixmap StretchedPicture(const QImage& picture, QSize size, bool transparent) {
  if (picture.isNull() || size.isEmpty()) return QPixmap();
  QPixmap pixmap;
  if (QPixmapCache::find(StretchedKey(picture, size, transparent), &pixmap)) return pixmap;
  // Scaled here rather than by Qt's conversions, which wait on a thread pool for large pictures.
  QImage image = StretchedImage(picture, size, transparent);
  if (image.isNull()) return QPixmap();
  return KeepStretched(picture, size, transparent, std::move(image));
}

TImage::TImage(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void TImage::SetPicture(const QImage& picture) {
  // The same picture again (a marker moved to a new place): nothing to redraw.
  if (source_.isEmpty() && picture.cacheKey() == picture_.cacheKey() && !picture.isNull()) return;
  picture_ = picture;  // implicitly shared: a change to the caller's image detaches it
  source_.clear();
  ahead_.reset();
  UpdateOpaque();
  update();
}

void TImage::SetPictureSource(const QString& path, TPictureKind kind) {
  picture_ = QImage();
  source_ = path;
  ahead_.reset();
  sourceKind_ = kind;
  UpdateOpaque();
  update();
}

const QImage& TImage::Picture() const {
  Decode();
  return picture_;
}

TImage::PictureState TImage::State() const {
  if (ahead_) return ahead_->Finished() ? PictureState::Prepared : PictureState::Preparing;
  return source_.isEmpty() ? PictureState::Decoded : PictureState::Source;
}

void TImage::Decode() const {
  if (ahead_) const_cast<TImage*>(this)->TakeAhead();
  if (source_.isEmpty()) return;
  picture_ = LoadPictureOrBlank(source_, sourceKind_);
  source_.clear();
  if (picture_.isNull()) const_cast<TImage*>(this)->UpdateOpaque();  // nothing to cover with
}

// What the thread made, waited for if it is still at work. What it could not make is made here
// as without it.
void TImage::TakeAhead() {
  const std::shared_ptr<PicturesAheadWork> work = std::move(ahead_);
  PicturesAheadWork::Made made = work->Take(aheadIndex_);
  if (made.picture.isNull()) return;
  picture_ = std::move(made.picture);
  source_.clear();
  for (auto& [size, copy] : made.copies) KeepStretched(picture_, size, false, std::move(copy));
  // Drawn otherwise since it was asked for (scaled at each paint, or not stretched): no copy.
  if (made.stretched.isNull() || ScalesEachPaint() || !stretch_) return;
  QPixmap drawn = KeepStretched(picture_, made.size, made.transparent, std::move(made.stretched));
  if (drawn.isNull()) return;
  drawn_ = std::move(drawn);
  drawnSize_ = made.size;
  drawnKey_ = picture_.cacheKey();
  drawnTransparent_ = made.transparent;
}

void TImage::Prepare(QSize size) {
  Decode();
  if (picture_.isNull() || size.isEmpty()) return;
  if (ScalesEachPaint() && size != picture_.size()) {
    if (scaler_.Size() != size || scalerKey_ != picture_.cacheKey()) {
      scaler_ = PictureScaler(picture_, size);
      scalerKey_ = picture_.cacheKey();
    }
    return;
  }
  MakeDrawn(stretch_ ? size : picture_.size());
}

void TImage::SetKeepsStretchedCopy(bool keeps) {
  keepsStretchedCopy_ = keeps;
  drawn_ = QPixmap();
  drawnSize_ = QSize();
  scaler_ = PictureScaler();
  update();
}

bool TImage::ScalesEachPaint() const { return stretch_ && !transparent_ && !keepsStretchedCopy_; }

// The parts of `region` scaled straight into the window's buffer where that can be done, else
// a band at a time, each band small enough to stay in the processor's cache. False when memory
// is short.
bool TImage::PaintScaled(QPainter& painter, const QRegion& region) {
  Prepare(size());
  if (scaler_.IsNull() || scaler_.Size() != size()) return false;
  std::vector<QRect> areas;
  for (const QRect& part : region& rect()) areas.push_back(part);
  QPoint offset;
  if (QImage* target = directpaint::DirectTarget(painter, &offset)) {
    bool inside = true;
    for (const QRect& area : areas)
      inside = inside && target->rect().contains(area.translated(offset));
    if (inside) return directpaint::ScaleInto(scaler_, areas, *target, offset);
  }
  constexpr int kBandPixels = 1 << 16;
  for (const QRect& part : areas) {
    const int rows = std::clamp(kBandPixels / part.width(), 1, part.height());
    QImage band(part.width(), rows, QImage::Format_RGB32);
    if (band.isNull()) return false;
    for (int top = part.top(); top <= part.bottom(); top += rows) {
      const QRect area(part.left(), top, part.width(), std::min(rows, part.bottom() + 1 - top));
      if (!scaler_.Draw(area, band)) return false;
      painter.drawImage(area.topLeft(), band, QRect(QPoint(), area.size()));
    }
  }
  return true;
}

void TImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  UpdateOpaque();
  update();
}

void TImage::SetTransparent(bool transparent) {
  transparent_ = transparent;
  UpdateOpaque();
  update();
}

// A background (aligned to the whole client area, stretched, opaque) hides what lies under it,
// so that need not be painted. Small pictures are not marked opaque: Qt subtracts every opaque
// sibling from the region beneath, which costs more than it saves when many of them overlap.
void TImage::UpdateOpaque() {
  setAttribute(Qt::WA_OpaquePaintEvent, stretch_ && !transparent_ &&
                                            (!picture_.isNull() || !source_.isEmpty()) &&
                                            AlignOf(this) == TAlign::Client);
}

bool TImage::event(QEvent* event) {
  if (event->type() == QEvent::DynamicPropertyChange) UpdateOpaque();  // SetAlign sets a property
  return QWidget::event(event);
}

void TImage::paintEvent(QPaintEvent* event) {
  Decode();
  if (picture_.isNull() || width() < 1 || height() < 1) return;
  QPainter painter(this);
  // Short of memory for scaling, the picture is drawn as below: at its own size.
  if (ScalesEachPaint() && this->size() != picture_.size() && PaintScaled(painter, event->region()))
    return;
  const QSize size = stretch_ ? this->size() : picture_.size();
  MakeDrawn(size);
  if (drawn_.size() != size && testAttribute(Qt::WA_OpaquePaintEvent))
    painter.fillRect(rect(), palette().color(QPalette::Window));  // nothing beneath shows
  if (!drawn_.isNull()) painter.drawPixmap(0, 0, drawn_);
}

void TImage::MakeDrawn(QSize size) {
  if (drawnSize_ != size || drawnKey_ != picture_.cacheKey() || drawnTransparent_ != transparent_) {
    drawn_ = StretchedPicture(picture_, size, transparent_);
    // Short of memory for the stretched picture: the picture at its own size, or nothing. The
    // failed size is remembered, so that later paints do not ask for the memory again.
    if (drawn_.isNull() && size != picture_.size())
      drawn_ = StretchedPicture(picture_, picture_.size(), transparent_);
    drawnSize_ = size;
    drawnKey_ = picture_.cacheKey();
    drawnTransparent_ = transparent_;
  }
}

TShape::TShape(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void TShape::SetBrushColor(const QColor& color) {
  brush_ = color;
  update();
}

void TShape::SetWidth(int width) {
  width_ = width;
  resize(std::clamp(width, 0, QWIDGETSIZE_MAX), height());
}

int TShape::Width() const {
  // Sized by other means than SetWidth: the drawn width is then the width.
  return width() == std::clamp(width_, 0, QWIDGETSIZE_MAX) ? width_ : width();
}

void TShape::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), brush_);
}

TBevel::TBevel(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

// Each edge a fill one pixel wide, the same pixels as its line: Qt strokes a line pixel by pixel,
// which across a full-screen strip costs more than the rest of the scene's strips together.
void TBevel::paintEvent(QPaintEvent*) {
  if (width() < 1 || height() < 1) return;
  QPainter painter(this);
  const int r = width() - 1, b = height() - 1;
  const QColor dark = palette().color(QPalette::Dark), light = palette().color(QPalette::Light);
  painter.fillRect(QRect(QPoint(0, 0), QPoint(r, 0)), dark);
  painter.fillRect(QRect(QPoint(0, 0), QPoint(0, b)), dark);
  painter.fillRect(QRect(QPoint(r, 0), QPoint(r, b)), light);
  painter.fillRect(QRect(QPoint(0, b), QPoint(r, b)), light);
}

bool PreparePicturesAhead(const std::vector<PictureAhead>& pictures) {
  if (!ThreadsAffordable()) return false;
  std::vector<PicturesAheadWork::Job> jobs;
  std::vector<TImage*> images;
  for (const PictureAhead& ahead : pictures) {
    TImage* image = ahead.image;
    if (!image || image->source_.isEmpty() || image->ahead_) continue;
    // A picture scaled afresh at each paint keeps no stretched copy to make ahead.
    const bool copy = image->stretch_ && !image->ScalesEachPaint() && !ahead.size.isEmpty();
    jobs.push_back({image->source_, image->sourceKind_, copy ? ahead.size : QSize(),
                    image->transparent_, ahead.copies});
    images.push_back(image);
  }
  if (jobs.empty()) return false;
  const auto work = std::make_shared<PicturesAheadWork>(std::move(jobs));
  if (!work->Start()) return false;
  for (size_t i = 0; i < images.size(); ++i) {
    images[i]->ahead_ = work;
    images[i]->aheadIndex_ = i;
  }
  return true;
}
