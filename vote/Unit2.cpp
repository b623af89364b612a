/*
 * Builds the settings window and passes what the operator changes there to the tally window. The
 * widgets are the settings themselves: the grid holds captions and colours, the edits hold font
 * sizes, and Refresh makes Form1 read them again. Grid row i belongs to Form1's answer slot i,
 * with row 0 as the header. The question's text and colour and the legend's visibility skip
 * Refresh: their handlers set them on Form1's widgets, then call PresentationFollows. Form1 has to
 * exist before FormCreate runs, because Refresh uses it without a null check.
 */
#include "Unit2.h"

#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <functional>

#include "Unit1.h"
#include "colorname.h"
#include "handlererrors.h"
#include "sysutils.h"

namespace vote {

// While this is null, ArrangeAnswerButtons and RebuildChart in the tally window return at once, so
// a Refresh changes nothing there.
TForm2* Form2 = nullptr;

namespace {
const QString kWindowFont = QStringLiteral("MS Sans Serif");

TLabel* HeadingLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                     int width, int height) {
  auto* label = new TLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->SetCaption(caption);
  label->setFont(PixelFont(kWindowFont, 16, true));
  SetBounds(label, left, top, width, height);
  return label;
}

// `spokenName` is what a screen reader says for the edit: the caption of the label that names it.
TEdit* OptionEdit(QWidget* parent, const char* name, const QString& spokenName, const QString& text,
                  int left, int top, int width, int height) {
  auto* edit = new TEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAccessibleName(spokenName);
  SetBounds(edit, left, top, width, height);
  // The starting text goes in before the caller assigns OnChange, so building the window runs no
  // change handler.
  edit->SetText(text);
  return edit;
}

// The buttons stand in a column right of the grid, which ends at 16 + 633 = 649; starting at 656
// leaves a gap of 7 pixels.
TSpeedButton* RowButton(QWidget* parent, const char* name, const QString& caption, int top) {
  auto* button = new TSpeedButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  SetBounds(button, 656, top, 23, 22);
  button->SetCaption(caption);
  button->SetButtonFont(PixelFont(kWindowFont, 19, true));
  return button;
}
}  // namespace

// The controls come first: DefineKeys connects its shortcuts to buttons that DefineControls makes.
TForm2::TForm2() {
  DefineControls();
  DefineKeys();
}

void TForm2::DefineControls() {
  SetBorderStyle(TBorderStyle::ToolWindow);
  SetPopupParent(Form1);
  SetCaption(QStringLiteral("Настройки"));
  SetDesignBounds(273, 143, 688, 493);
  setFont(PixelFont(kWindowFont, 11));
  OnCreate = [this] { FormCreate(this); };
  OnShow = [this] { FormShow(this); };

  Label1 = HeadingLabel(this, "Label1", QStringLiteral("Кнопки"), 16, 0, 61, 20);

  StringGrid1 = new TStringGrid(this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setAccessibleName(QStringLiteral("Кнопки"));
  SetBounds(StringGrid1, 16, 24, 633, 201);
  StringGrid1->SetColCount(2);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetRowCount(2);
  StringGrid1->SetDefaultColWidth(200);
  StringGrid1->SetDefaultRowHeight(24);
  StringGrid1->SetOptions(/*gridLines=*/true, /*rangeSelect=*/true, /*editing=*/true);
  StringGrid1->OnDrawCell = [this](int col, int row, const QRect& rect, TGridDrawState state,
                                   QPainter& canvas) {
    StringGrid1DrawCell(StringGrid1, col, row, rect, state, canvas);
  };
  // canSelect goes through by reference, so the handler could refuse the move; it leaves the value
  // as it is.
  StringGrid1->OnSelectCell = [this](int col, int row, bool& canSelect) {
    StringGrid1SelectCell(StringGrid1, col, row, canSelect);
  };
  StringGrid1->OnSetEditText = [this](int col, int row, const QString& value) {
    StringGrid1SetEditText(StringGrid1, col, row, value);
  };
  StringGrid1->OnGetSpokenText = [this](int col, int row, const QString& text) {
    return SpokenCell(col, row, text);
  };

  SpeedButton1 = RowButton(this, "SpeedButton1", QStringLiteral("+"), 24);
  SpeedButton1->setAccessibleDescription(QStringLiteral("Добавить ответ"));
  SpeedButton1->OnClick = [this] { SpeedButton1Click(SpeedButton1); };
  SpeedButton2 = RowButton(this, "SpeedButton2", QStringLiteral("-"), 56);
  SpeedButton2->setAccessibleDescription(QStringLiteral("Убрать последний ответ"));
  SpeedButton2->OnClick = [this] { SpeedButton2Click(SpeedButton2); };

  Label2 = HeadingLabel(this, "Label2", QStringLiteral("Вопрос"), 16, 232, 62, 20);
  Edit1 = OptionEdit(this, "Edit1", QStringLiteral("Вопрос"), QString(), 16, 256, 537, 21);
  Edit1->OnChange = [this] { Edit1Change(Edit1); };

  GroupBox1 = new TGroupBox(QStringLiteral("Размеры шрифта"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  SetBounds(GroupBox1, 16, 288, 545, 169);

  Label4 = HeadingLabel(GroupBox1, "Label4", QStringLiteral("кнопки"), 16, 21, 59, 20);
  Edit3 = OptionEdit(GroupBox1, "Edit3", QStringLiteral("Размеры шрифта: кнопки"),
                     QStringLiteral("16"), 216, 20, 57, 21);
  Edit3->OnChange = [this] { Edit3Change(Edit3); };
  Label3 =
      HeadingLabel(GroupBox1, "Label3", QStringLiteral("подпись над столбцом"), 16, 53, 196, 20);
  Edit2 = OptionEdit(GroupBox1, "Edit2", QStringLiteral("Размеры шрифта: подпись над столбцом"),
                     QStringLiteral("30"), 216, 52, 57, 21);
  Edit2->OnChange = [this] { Edit2Change(Edit2); };
  Label5 = HeadingLabel(GroupBox1, "Label5", QStringLiteral("легенда"), 328, 21, 72, 20);
  Edit4 = OptionEdit(GroupBox1, "Edit4", QStringLiteral("Размеры шрифта: легенда"),
                     QStringLiteral("16"), 464, 20, 57, 21);
  // The legend and question sizes share the button size's handler, which updates the question
  // label and then refreshes the rest.
  Edit4->OnChange = [this] { Edit3Change(Edit4); };
  CheckBox2 = new TCheckBox(QStringLiteral("Отображать легенду"), GroupBox1);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  SetBounds(CheckBox2, 328, 48, 185, 17);
  CheckBox2->SetChecked(true);
  CheckBox2->OnClick = [this] { CheckBox2Click(CheckBox2); };
  Label6 = HeadingLabel(GroupBox1, "Label6", QStringLiteral("вопрос"), 16, 109, 60, 20);
  Edit5 = OptionEdit(GroupBox1, "Edit5", QStringLiteral("Размеры шрифта: вопрос"),
                     QStringLiteral("24"), 88, 108, 57, 21);
  Edit5->OnChange = [this] { Edit3Change(Edit5); };
  Label7 = HeadingLabel(GroupBox1, "Label7", QStringLiteral("цвет"), 160, 109, 41, 20);

  // The panel shows the question's current colour; the flat button lying on it takes the click
  // that changes it.
  Panel1 = new TPanel(GroupBox1);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  SetBounds(Panel1, 216, 106, 30, 27);
  Panel1->setAccessibleName(QStringLiteral("Размеры шрифта: цвет"));
  Panel1->SetColor(ToQColor(clNavy));
  SpeedButton3 = new TSpeedButton(Panel1);
  SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
  SetBounds(SpeedButton3, 0, 0, 25, 25);
  SpeedButton3->SetFlat(true);
  SpeedButton3->setAccessibleName(QStringLiteral("цвет вопроса"));
  SpeedButton3->OnClick = [this] { SpeedButton3Click(SpeedButton3); };

  // Lies over the group box's area, so it is made after it to be drawn above it.
  CheckBox1 = new TCheckBox(QStringLiteral("Включать значение в надпись над столбцом"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  SetBounds(CheckBox1, 32, 368, 257, 17);
  CheckBox1->SetChecked(true);
  CheckBox1->OnClick = [this] { CheckBox1Click(CheckBox1); };

  SpeedButton4 = new TSpeedButton(this);
  SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
  SetBounds(SpeedButton4, 16, 464, 545, 22);
  SpeedButton4->SetCaption(QStringLiteral("Обнулить данные"));
  SpeedButton4->OnClick = [this] { SpeedButton4Click(SpeedButton4); };

  ColorDialog1.SetOwner(this);
  // The dialog starts at the swatch's colour. The same dialog object later serves both the
  // question's colour and the grid's colour cells.
  ColorDialog1.SetColor(clNavy);

  // Each call puts its second widget right after its first, so the calls have to follow the chain
  // from start to end. The chain differs from creation order: Edit3 is made before Edit2 but comes
  // after it here.
  setTabOrder(StringGrid1, Edit1);
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, Edit3);
  setTabOrder(Edit3, Edit4);
  setTabOrder(Edit4, CheckBox2);
  setTabOrder(CheckBox2, Edit5);
  setTabOrder(Edit5, CheckBox1);
}

void TForm2::DefineKeys() {
  // `keys` must not be empty: its first entry is the one named in the tooltip, while every entry
  // gets a shortcut of its own.
  auto bind = [this](TSpeedButton* button, const QString& what, QList<QKeySequence> keys) {
    for (const QKeySequence& key : keys) {
      auto* shortcut = new QShortcut(key, this);
      shortcut->setContext(Qt::WindowShortcut);
      // A held key clicks once; with repeats, holding Ctrl and "-" would remove answer after
      // answer.
      shortcut->setAutoRepeat(false);
      // The button's own click, so that the key does what the mouse does.
      connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }
    button->setToolTip(what + QStringLiteral(" (") +
                       keys.front().toString(QKeySequence::NativeText) + u')');
  };
  // "+" with or without Shift, on the main row or the keypad.
  bind(SpeedButton1, QStringLiteral("Добавить ответ"),
       {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  bind(SpeedButton2, QStringLiteral("Убрать последний ответ"),
       {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  bind(SpeedButton3, QStringLiteral("Цвет вопроса"),
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
  bind(SpeedButton4, QStringLiteral("Обнулить все голоса"),
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)});
}

// Esc closes the window as its close box does (the grid's editor takes Esc first); the tally
// window is in front again, also where no window manager would give it the keyboard.
void TForm2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    // Still visible means that the close was refused; the settings window then stays in front.
    if (!isVisible() && Form1) Form1->activateWindow();
    return;
  }
  TForm::keyPressEvent(event);
}

// A colour cell is a swatch over a number: it is said by the colour drawn, then the number.
QString TForm2::SpokenCell(int ACol, int ARow, const QString& text) const {
  // Header cells and captions are said as they are. In the colour column, a cell holding 255 is
  // said as its colour's name, then ", 255"; an empty one as the name alone.
  if (ARow < 1 || ACol != 1) return text;
  const QString color = ColorName(AnswerColor(*this, ARow));
  return text.isEmpty() ? color : color + QStringLiteral(", ") + text;
}

void TForm2::Refresh() {
  // This must come before RebuildChart: it copies the grid's captions into Form1->Answers, and the
  // chart takes its labels from there. In the other order the chart would show the previous
  // captions. RebuildChart also updates the presentation, so callers of Refresh need not.
  Form1->ArrangeAnswerButtons();
  Form1->RebuildChart();
}

void TForm2::FormCreate(QObject*) {
  // One header row and two answers. Colours are kept as decimal text, the same form in which
  // StringGrid1SelectCell stores a picked one.
  StringGrid1->SetRowCount(3);
  StringGrid1->SetCell(0, 1, QStringLiteral("Нет"));
  StringGrid1->SetCell(1, 1, QStringLiteral("255"));
  StringGrid1->SetCell(0, 2, QStringLiteral("Да"));
  StringGrid1->SetCell(1, 2, QStringLiteral("33023"));
  Refresh();
}

void TForm2::FormShow(QObject*) { FillGridHeaders(); }

void TForm2::FillGridHeaders() {
  StringGrid1->SetCell(0, 0, QStringLiteral("Надпись на кнопке"));
  StringGrid1->SetCell(1, 0, QStringLiteral("Цвет графика"));
}

void TForm2::SpeedButton1Click(QObject*) {
  // Done before the limit check, so a click ignored for want of a free slot empties the undo
  // history too.
  Form1->ForgetVotes();
  // With every slot taken the click is ignored.
  if (AnswerCount(*this) >= kMaxAnswers) return;
  StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
  // The last row's index is the new answer's slot: going from 3 rows to 4 clears slot 3. The slot
  // may still hold votes from an answer removed earlier, since removal leaves the count alone.
  Form1->Answers[StringGrid1->RowCount() - 1].Votes = 0;
  Refresh();
  Form1->Say(QStringLiteral("Ответов: ") + IntToStr(AnswerCount(*this)));
}

void TForm2::SpeedButton2Click(QObject*) {
  // The last remaining answer cannot be removed. The grid keeps texts outside its row count, so
  // adding the row again brings back its caption and colour, but with no votes.
  if (AnswerCount(*this) > 1) StringGrid1->SetRowCount(StringGrid1->RowCount() - 1);
  // Otherwise TakeBackVote could change the count of an answer that is no longer shown.
  Form1->ForgetVotes();
  Refresh();
  Form1->Say(QStringLiteral("Ответов: ") + IntToStr(AnswerCount(*this)));
}

void TForm2::StringGrid1SelectCell(QObject*, int ACol, int ARow, bool&) {
  // Moving to a colour cell, by mouse or by keys, opens the colour dialog. The move itself goes
  // ahead even if the dialog is cancelled; the cell then keeps its number.
  if (ACol != 1) return;
  if (ColorDialog1.Execute()) StringGrid1->SetCell(1, ARow, IntToStr(ColorDialog1.Color()));
  Refresh();
}

void TForm2::StringGrid1DrawCell(QObject*, int ACol, int ARow, const QRect& Rect, TGridDrawState,
                                 QPainter& Canvas) {
  // The grid calls this after drawing the cell's text, so the fill covers the number and leaves a
  // plain swatch.
  if (ARow >= 1 && ACol == 1) Canvas.fillRect(Rect, ToQColor(AnswerColor(*this, ARow)));
}

// The cell already holds the new text when this is called, so the tally follows every keystroke.
// The call made when the editor closes after Escape puts the earlier text back in the tally as
// well.
void TForm2::StringGrid1SetEditText(QObject*, int, int, const QString&) { Refresh(); }

void TForm2::Edit1Change(QObject*) {
  Form1->Label1->SetCaption(Edit1->Text());
  // The question is no part of the buttons or the chart, so there is no Refresh here and the
  // presentation has to be told directly.
  Form1->PresentationFollows();
}

void TForm2::Edit2Change(QObject*) { Refresh(); }

void TForm2::Edit3Change(QObject*) {
  // Set before Refresh, whose last step hands the presentation window what the tally shows; the
  // new size is then included.
  Form1->Label1->SetFontSize(QuestionFontSize(*this));
  Refresh();
}

void TForm2::CheckBox1Click(QObject*) { Refresh(); }

void TForm2::CheckBox2Click(QObject*) {
  Form1->Chart1->SetLegendVisible(CheckBox2->Checked());
  Form1->PresentationFollows();
}

void TForm2::SpeedButton3Click(QObject*) {
  // Cancelling leaves the swatch, the question and the presentation as they were.
  if (!ColorDialog1.Execute()) return;
  Panel1->SetColor(ToQColor(ColorDialog1.Color()));
  Form1->Label1->SetFontColor(ToQColor(ColorDialog1.Color()));
  Form1->PresentationFollows();
}

void TForm2::SpeedButton4Click(QObject*) {
  // Goes over every slot, not just the shown ones, so no hidden answer keeps an old count.
  for (int i = 1; i <= kMaxAnswers; ++i) Form1->Answers[i].Votes = 0;
  // Without this, taking back a vote would bring back a count from before the reset.
  Form1->ForgetVotes();
  Refresh();
  Form1->Say(QStringLiteral("Голоса обнулены"));
}

}  // namespace vote
