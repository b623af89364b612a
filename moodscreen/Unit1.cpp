#include "Unit1.h"

#include <QFontMetrics>
#include <QShortcut>
#include <algorithm>

#include "Unit2.h"
#include "graphics.h"
#include "pictures.h"
#include "sysutils.h"

namespace moodscreen {

TForm1* Form1 = nullptr;

const QString kHintText = QStringLiteral("Для вывода \r итогов голосования \rнажмите кнопку");

namespace {
// The face that stands in for the designed one may run wider: condense it just enough that every
// line of `text` stays inside `width`, keeping its pixel height.
QFont FitToWidth(QFont font, const QString& text, int width) {
  int widest = 0;
  for (const QString& line : text.split(u'\r'))
    widest = std::max(widest, QFontMetrics(font).horizontalAdvance(line));
  if (widest > width) font.setStretch(std::max(50, 100 * width / widest));
  return font;
}
}  // namespace

TForm1::TForm1() { DefineControls(); }

void TForm1::DefineControls() {
  SetCaption(QStringLiteral("Form1"));
  // Both windows are titled by the program; window rules and tests tell them apart by role.
  setWindowRole(QStringLiteral("Form1"));
  SetBorderStyle(TBorderStyle::None);
  SetCoversScreen(true);
  SetDesignBounds(0, 0, 791, 446);
  OnCreate = [this] { FormCreate(this); };
  OnResize = [this] { FormResize(this); };

  Image1 = new TImage(this);
  Image1->SetPicture(
      LoadPictureOrBlank(QStringLiteral(":/pictures/entry-background.jpg"), TPictureKind::Jpeg));
  Image1->SetStretch(true);
  // Full screen, under controls that seldom change: a stretched copy would cost as much memory
  // as the window's own buffer.
  Image1->SetKeepsStretchedCopy(false);
  SetAlign(Image1, TAlign::Client);

  // Labels draw no background of their own: their text lies straight on the picture.
  Label1 = new TLabel(this);
  Label1->SetCaption(QStringLiteral("ГОЛОСОВАНИЕ"));
  SetBounds(Label1, 56, 0, 289, 41);
  Label1->SetLabelFont(PixelFont(QStringLiteral("Times New Roman"), 32, true, false, true));
  Label1->SetFontColor(ToQColor(clWhite));

  const QFont rowFont = PixelFont(QStringLiteral("Times New Roman"), 35, true, true);
  auto defineRowCaption = [this, &rowFont](const QString& caption, TColor color) {
    auto* label = new TLabel(this);
    label->SetLabelFont(rowFont);
    label->SetFontColor(ToQColor(color));
    label->SetCaption(caption);
    return label;
  };
  Label3 = defineRowCaption(QStringLiteral("Понравилось"), clLime);
  Label3->SetAutoSize(true);
  Label4 = defineRowCaption(QStringLiteral("Безразлично"), clYellow);
  Label4->SetAutoSize(true);
  Label5 = defineRowCaption(QStringLiteral("Не понравилось"), clRed);
  Label5->resize(257, 45);
  Label5->SetCentered(true);

  Label2 = new TLabel(this);
  Label2->SetCaption(QStringLiteral("Label2"));
  SetBounds(Label2, 0, 168, 249, 105);
  Label2->SetCentered(true);
  Label2->SetLabelFont(
      FitToWidth(PixelFont(QStringLiteral("MS Sans Serif"), 24, true, true), kHintText, 249));
  Label2->SetFontColor(ToQColor(clWhite));

  Bevel1 = new TBevel(this);
  Bevel2 = new TBevel(this);
  Bevel3 = new TBevel(this);

  SpeedButton1 = new TSpeedButton(this);
  SetBounds(SpeedButton1, 0, 288, 249, 73);
  SpeedButton1->SetGlyph(
      LoadPictureOrBlank(QStringLiteral(":/pictures/start-glyph.bmp"), TPictureKind::Bitmap));
  SpeedButton1->OnClick = [this] { SpeedButton1Click(SpeedButton1); };

  // Created last, in tab order: the boxes lie above every other control.
  const QFont boxFont = PixelFont(QStringLiteral("Times New Roman"), 48, true, true);
  auto defineBox = [this, &boxFont](TColor color) {
    auto* edit = new TEdit(this);
    SetBounds(edit, 56, 0, 129, 73);
    edit->setFont(boxFont);
    edit->SetColor(ToQColor(color));
    edit->SetText(QStringLiteral("0"));
    return edit;
  };
  Edit1 = defineBox(clLime);
  Edit2 = defineBox(clYellow);
  Edit3 = defineBox(clRed);
  // The start button takes no focus; Return (or Enter) in any box presses it.
  for (TEdit* box : {Edit1, Edit2, Edit3}) {
    connect(box, &QLineEdit::returnPressed, SpeedButton1, &QAbstractButton::click);
    // Only what the operator types: nothing is made for a scene nobody asks for.
    connect(box, &QLineEdit::textEdited, this, [] {
      if (Form2) Form2->PrepareFirstShowing();
    });
  }
  // A presenter's remote: F5 and Page Down show the result, as Return does.
  for (QKeySequence keys : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_PageDown)}) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, SpeedButton1, &QAbstractButton::click);
  }
  setTabOrder(Edit1, Edit2);
  NameForScreenReaders();
  setTabOrder(Edit2, Edit3);
}

// Each box is named by the caption beside it; controls without a caption by their role.
void TForm1::NameForScreenReaders() {
  Image1->setAccessibleName(QStringLiteral("Фон"));
  for (TBevel* bevel : {Bevel1, Bevel2, Bevel3})
    bevel->setAccessibleName(QStringLiteral("Рамка строки"));
  Edit1->setAccessibleName(Label3->Caption());
  Edit2->setAccessibleName(Label4->Caption());
  Edit3->setAccessibleName(Label5->Caption());
  SpeedButton1->setAccessibleName(QStringLiteral("Показать итоги голосования"));
}

void TForm1::FormCreate(QObject*) { SceneShown = 0; }

void TForm1::FormResize(QObject*) { ArrangeEntryScreen(); }

void TForm1::ArrangeEntryScreen() {
  const int W = width(), H = height();
  repaint();

  const int t2 = H / 2 - Edit2->height() / 2;
  const int t1 = t2 / 2 - Edit1->height() / 2;
  const int t3 = (Edit2->height() + t2) + (H - (Edit2->height() + t2)) / 2 - Edit3->height() / 2;
  SetTop(Edit1, t1);
  SetTop(Edit2, t2);
  SetTop(Edit3, t3);

  const int title = Edit1->y() - 2 * Label1->height();
  SetTop(Label1, title < 0 ? 0 : title);
  repaint();

  auto frame = [](TBevel* bevel, const TEdit* box) {
    SetTop(bevel, box->y() - box->height() / 2);
    SetHeight(bevel, 2 * box->height());
    SetLeft(bevel, box->x() - box->x() / 2);
    SetWidth(bevel, 5 * box->width());
  };
  frame(Bevel1, Edit1);
  frame(Bevel2, Edit2);
  frame(Bevel3, Edit3);

  Label2->SetCaption(kHintText);
  SetLeft(Label2, W - Label2->width() - Label2->width() / 3);
  SetLeft(SpeedButton1, Label2->x());

  const int captionLeft = Edit1->x() + 2 * Edit1->width();
  SetTop(Label3, Edit1->y());
  SetLeft(Label3, captionLeft);
  SetTop(Label4, Edit2->y());
  SetLeft(Label4, captionLeft);
  SetTop(Label5, Edit3->y());
  SetLeft(Label5, captionLeft);
}

void TForm1::SpeedButton1Click(QObject*) {
  // No more marks than the scene has pictures for; a negative count stays as typed.
  auto count = [](const TEdit* box) {
    return std::min(StrToIntDef(Trim(box->Text()), 0), kMaxMarks);
  };
  Form2->LikedCount = count(Edit1);
  Form2->IndifferentCount = count(Edit2);
  Form2->DislikedCount = count(Edit3);
  if (SceneShown == 1)
    Form2->ArrangeScene();
  else
    SceneShown = 1;
  Form2->Show();
}

}  // namespace moodscreen
