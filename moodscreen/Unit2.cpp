#include "Unit2.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>

#include "accessible.h"
#include "dialogs.h"
#include "graphics.h"
#include "handlererrors.h"
#include "pictures.h"
#include "pointerhold.h"
#include "random.h"
#include "resultstext.h"

namespace moodscreen {

TForm2* Form2 = nullptr;

TForm2::TForm2() { DefineControls(); }

void TForm2::DefineControls() {
  SetCaption(QStringLiteral("Form2"));
  setWindowRole(QStringLiteral("Form2"));
  SetBorderStyle(TBorderStyle::None);
  SetCoversScreen(true);
  SetDesignBounds(0, 0, 688, 446);
  OnResize = [this] { FormResize(this); };

  Image1 = new TImage(this);
  // The scene is hidden at start: its pictures are decoded when it first needs them.
  Image1->SetPictureSource(QStringLiteral(":/pictures/scene-background.jpg"), TPictureKind::Jpeg);
  Image1->SetStretch(true);
  SetAlign(Image1, TAlign::Client);

  auto defineTemplate = [this](const QString& path, TPictureKind kind, int left, int top,
                               int size) {
    auto* image = new TImage(this);
    image->hide();
    image->SetPictureSource(path, kind);
    image->SetStretch(true);
    image->SetTransparent(true);
    SetBounds(image, left, top, size, size);
    return image;
  };
  Image2 =
      defineTemplate(QStringLiteral(":/pictures/marker-liked.jpg"), TPictureKind::Jpeg, 48, 8, 41);
  Image3 = defineTemplate(QStringLiteral(":/pictures/marker-indifferent.bmp"), TPictureKind::Bitmap,
                          112, 8, 49);
  Image4 = defineTemplate(QStringLiteral(":/pictures/marker-disliked.jpg"), TPictureKind::Jpeg, 200,
                          48, 49);

  auto defineBar = [this](TColor color) {
    auto* shape = new TShape(this);
    shape->SetBrushColor(ToQColor(color));
    return shape;
  };
  Shape1 = defineBar(clLime);
  Shape2 = defineBar(clYellow);
  Shape3 = defineBar(clRed);
  Bevel1 = new TBevel(this);
  Bevel2 = new TBevel(this);
  Bevel3 = new TBevel(this);

  SpeedButton1 = new TSpeedButton(this);
  SpeedButton1->resize(23, 22);
  SpeedButton1->SetCaption(QStringLiteral("X"));
  SpeedButton1->SetButtonFont(PixelFont(QStringLiteral("Times New Roman"), 19, true, true));
  SpeedButton1->OnClick = [this] { SpeedButton1Click(SpeedButton1); };
  // Reached by Tab (the scene itself has the focus when shown), so that a keyboard finds the end.
  SpeedButton1->setFocusPolicy(Qt::TabFocus);

  // Controls without a caption are named by their role.
  Image1->setAccessibleName(QStringLiteral("Фон"));
  Image2->setAccessibleName(QStringLiteral("Голос: понравилось"));
  Image3->setAccessibleName(QStringLiteral("Голос: безразлично"));
  Image4->setAccessibleName(QStringLiteral("Голос: не понравилось"));
  Shape1->setAccessibleName(QStringLiteral("Понравилось"));
  Shape2->setAccessibleName(QStringLiteral("Безразлично"));
  Shape3->setAccessibleName(QStringLiteral("Не понравилось"));
  for (TBevel* bevel : {Bevel1, Bevel2, Bevel3}) bevel->setAccessibleName(QStringLiteral("Полоса"));
  SpeedButton1->setAccessibleDescription(QStringLiteral("Закрыть программу"));

  auto* copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
  copy->setContext(Qt::WindowShortcut);
  connect(copy, &QShortcut::activated, this,
          [this] { RunHandler(this, [this] { CopyResult(); }); });
}

void TForm2::ArrangeScene() {
  const int W = width(), H = height();
  // Hundreds of markers come and go: repaint the scene once at the end instead of area by area.
  struct RepaintOnceAtEnd {
    QWidget* window;
    bool enabled = window->updatesEnabled();
    ~RepaintOnceAtEnd() { window->setUpdatesEnabled(enabled); }
  } repaintOnce{this};
  setUpdatesEnabled(false);
  // A marker is a passive picture: Qt need not ask where the pointer is at each one shown.
  const PointerHold pointerHold(this);
  // Markers lie above every other control, band after band, each band's in the order placed. A
  // band that grew put its new ones above the later bands': the order is made again.
  bool created = ScatterTopBand(LikedCount);
  created = ScatterMiddleBand(IndifferentCount) || created;
  created = ScatterBottomBand(DislikedCount) || created;
  if (created)
    for (const TMarks* marks : {&TopMarks, &MiddleMarks, &BottomMarks})
      for (int k = marks->Low(); k <= marks->High() && (*marks)[k]; ++k) (*marks)[k]->raise();

  SetLeft(SpeedButton1, W - SpeedButton1->width());
  SetTop(SpeedButton1, H - SpeedButton1->height());

  for (TImage* image : {Image2, Image3, Image4}) {
    SetHeight(image, TemplateHeight(H));
    SetWidth(image, TemplateWidth(W));
  }

  const double liked = BandShare(LikedCount, LikedCount, IndifferentCount, DislikedCount);
  const double indifferent =
      BandShare(IndifferentCount, LikedCount, IndifferentCount, DislikedCount);
  const double disliked = BandShare(DislikedCount, LikedCount, IndifferentCount, DislikedCount);

  Shape1->SetWidth(BarWidth(W, liked));
  Shape2->SetWidth(BarWidth(W, indifferent));
  Shape3->SetWidth(BarWidth(W, disliked));
  Shape1->setAccessibleName(SpokenBand(QStringLiteral("Понравилось"), 0));
  Shape2->setAccessibleName(SpokenBand(QStringLiteral("Безразлично"), 1));
  Shape3->setAccessibleName(SpokenBand(QStringLiteral("Не понравилось"), 2));
  for (TShape* shape : {Shape1, Shape2, Shape3}) SetLeft(shape, 1);
  for (TShape* shape : {Shape1, Shape2, Shape3}) SetHeight(shape, H / 3);
  SetTop(Shape1, 0);
  SetTop(Shape2, H / 3);
  SetTop(Shape3, (H / 3) * 2);

  for (TBevel* bevel : {Bevel1, Bevel2, Bevel3}) SetLeft(bevel, 1);
  SetTop(Bevel1, 0);
  SetWidth(Bevel1, W);
  SetHeight(Bevel1, Shape1->y() + 18);
  SetTop(Bevel2, Shape1->y() + Shape1->height() + 1);
  SetWidth(Bevel2, W);
  SetHeight(Bevel2, Bevel1->height());
  SetTop(Bevel3, Shape2->y() + Shape2->height() + 1);
  SetWidth(Bevel3, W);
  SetHeight(Bevel3, Bevel1->height());
}

bool TForm2::ScatterTopBand(int count) {
  return Scatter(TBand::Top, count, TopMarks, Image2, Image2);
}
bool TForm2::ScatterMiddleBand(int count) {
  return Scatter(TBand::Middle, count, MiddleMarks, Image3, Image3);
}
bool TForm2::ScatterBottomBand(int count) {
  return Scatter(TBand::Bottom, count, BottomMarks, Image4, Image3);
}

// Footprints always take Image2's size; the markers take `sizeFrom`'s. A band keeps its markers
// from one arrangement to the next and moves them to the new places: only a change in the count
// creates or destroys any. Returns whether it created one, which was put above every control.
bool TForm2::Scatter(TBand band, int count, TMarks& marks, const TImage* picture,
                     const TImage* sizeFrom) {
  Randomize();
  const std::vector<QPoint> places =
      ScatterBand(band, count, width(), height(), Image2->width(), Image2->height(), Random);
  const int placed = static_cast<int>(places.size());
  for (int k = placed + 1; k <= marks.High(); ++k) {
    delete marks[k];
    marks[k] = nullptr;
  }
  bool created = false;
  for (int k = 1; k <= placed; ++k) {
    TImage*& mark = marks[k];
    if (!mark) {
      mark = new TImage(this);
      mark->SetStretch(true);
      mark->setAccessibleName(picture->accessibleName());
      SetDecorative(mark);  // the bars say the counts
      created = true;
    }
    mark->SetPicture(picture->Picture());
    const QPoint at = places[static_cast<size_t>(k - 1)];
    SetBounds(mark, at.x(), at.y(), sizeFrom->width(), sizeFrom->height());
    mark->show();
  }
  return created;
}

// The shares said are the copied text's, adding up to 100 %: plain rounding of each could say
// 99 % or 101 % in all. A whole percent is said without its tenth.
QString TForm2::SpokenBand(const QString& caption, int band) const {
  const int counts[] = {LikedCount, IndifferentCount, DislikedCount};
  const std::int64_t share = ShareTenths({counts[0], counts[1], counts[2]})[size_t(band)];
  const std::int64_t size = share < 0 ? -share : share;
  QString said = (share < 0 ? QStringLiteral("-") : QString()) + QString::number(size / 10);
  if (size % 10 != 0) said += QLocale::system().decimalPoint() + QString::number(size % 10);
  return caption + QStringLiteral(": ") + QString::number(counts[band]) + QStringLiteral(", ") +
         said + u'%';
}

void TForm2::CopyResult() {
  // As the tally console's chart: the scene as shown in the display's own pixels, and its bands
  // as text. Without memory for the picture the clipboard keeps what it had.
  const QImage picture = grab().toImage();
  const QSize devicePixels = (QSizeF(size()) * devicePixelRatio()).toSize();
  if (picture.isNull() || picture.size() != devicePixels) {
    ShowMessage(QStringLiteral("Недостаточно памяти, чтобы скопировать диаграмму."), this);
    return;
  }
  auto* copied = new QMimeData;
  copied->setImageData(picture);
  // The counts plain, as the boxes take them and the scene says them.
  copied->setText(ResultsText(QString(),
                              {{QStringLiteral("Понравилось"), LikedCount},
                               {QStringLiteral("Безразлично"), IndifferentCount},
                               {QStringLiteral("Не понравилось"), DislikedCount}},
                              false));
  QGuiApplication::clipboard()->setMimeData(copied);
  Announce(this, QStringLiteral("Диаграмма скопирована"));
}

QString TForm2::SpokenResult() const {
  return SpokenBand(QStringLiteral("Понравилось"), 0) + QStringLiteral(". ") +
         SpokenBand(QStringLiteral("Безразлично"), 1) + QStringLiteral(". ") +
         SpokenBand(QStringLiteral("Не понравилось"), 2) + u'.';
}

// Each showing starts with the focus on the scene, not on the X, and says the result.
void TForm2::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  setFocus(Qt::OtherFocusReason);
  AnnounceWhenActive(this, SpokenResult());
}

void TForm2::FormResize(QObject*) { ArrangeScene(); }

void TForm2::SpeedButton1Click(QObject*) { Application.Terminate(); }

// Esc (or a presenter's remote's Page Up) is the system's close request, which hides the scene.
// The entry screen below takes the keyboard again, also where no window manager would hand it
// over.
void TForm2::keyPressEvent(QKeyEvent* event) {
  const bool back = event->key() == Qt::Key_Escape || event->key() == Qt::Key_PageUp;
  if (back && event->modifiers() == Qt::NoModifier) {
    // The close request goes to the scene itself, which then only hides: Qt's close() would
    // also destroy the native window once the request is accepted, and every later showing
    // would make a new one, with its icons and a fresh full-screen buffer.
    QCloseEvent request;
    QCoreApplication::sendEvent(this, &request);
    if (request.isAccepted()) hide();
    if (!isVisible())
      if (TForm* main = Application.MainForm()) main->activateWindow();
    return;
  }
  TForm::keyPressEvent(event);
}

void TForm2::PrepareFirstShowing() {
  if (isVisible()) return;
  // The size the scene takes when shown (TForm::Show): the screen's. Where it differs after all
  // (a window manager's), the background is scaled again at its first paint.
  const QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!target) return;
  const QSize screen = target->geometry().size();
  // Markers take their template's size first (the bottom band's the middle's), then the size
  // the arrangement gives the templates.
  const QSize later(TemplateWidth(screen.width()), TemplateHeight(screen.height()));
  PreparePicturesAhead({{Image1, screen},
                        {Image2, {}, {Image2->size(), later}},
                        {Image3, {}, {Image3->size(), later}},
                        {Image4, {}, {Image3->size(), later}}});
}

}  // namespace moodscreen
