#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "accessible.h"
#include "dialogs.h"
#include "handlererrors.h"
#include "keyrepeat.h"
#include "platform.h"
#include "resultstext.h"
#include "sysutils.h"

namespace vote {

TForm1* Form1 = nullptr;

TForm1::TForm1() {
  AnswerButtons.Fill(nullptr);
  DefineControls();
  DefineKeys(this);
}

void TForm1::DefineControls() {
  SetCaption(QStringLiteral("Голосование по вопросу:"));
  SetDesignBounds(188, 116, 688, 453);
  // Below this the chart's title, bars and legend crowd out of their box and ten answer
  // buttons get too narrow for their numbers; "?" and the panel stay whole above it.
  setMinimumSize(400, 300);
  setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
  OnCreate = [this] { FormCreate(this); };
  OnResize = [this] { FormResize(this); };
  OnClose = [this](TCloseAction& action) { FormClose(this, action); };

  Label1 = new TLabel(this);
  DefineQuestion(Label1);

  SpeedButton3 = new TSpeedButton(this);
  SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
  SetBounds(SpeedButton3, 0, 0, 23, 22);
  SpeedButton3->SetCaption(QStringLiteral("?"));
  SpeedButton3->SetButtonFont(PixelFont(QStringLiteral("MS Sans Serif"), 13, true));
  SpeedButton3->setAccessibleDescription(QStringLiteral("Настройки"));
  SpeedButton3->setToolTip(
      QStringLiteral("Настройки (%1)")
          .arg(QKeySequence(Qt::CTRL | Qt::Key_Comma).toString(QKeySequence::NativeText)));
  SpeedButton3->OnClick = [this] { SpeedButton3Click(SpeedButton3); };

  Chart1 = new TChart(this);
  DefineResultsChart(Chart1);
  Chart1->OnClickSeries = [this](TChart* sender, TBarSeries* series, int index,
                                 Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                 int y) {
    Chart1ClickSeries(sender, series, index, button, shift, x, y);
  };

  Panel1 = new TPanel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAccessibleName(QStringLiteral("Ответы"));
  Panel1->resize(688, 110);
  SetAlign(Panel1, TAlign::Bottom);

  SpeedButton1 = new TSpeedButton(Panel1);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SetBounds(SpeedButton1, 16, 29, 105, 57);
  SpeedButton1->SetCaption(QStringLiteral("ДА"));
  SpeedButton1->SetButtonFont(PixelFont(QStringLiteral("MS Sans Serif"), 32, true));
  SpeedButton1->SetFontSize(24);
  SpeedButton1->OnClick = [this] { SpeedButton3Click(SpeedButton1); };
  SpeedButton1->setVisible(false);

  AlignChildren(this);
  blank_ = new BlackCover(this);
}

void TForm1::FormCreate(QObject*) {
  CreateAnswerButtons();
  // Its keys open the correction dialog: those typed after such a key wait for the dialog.
  winId();
  platform::TakeKeysOneByOne(windowHandle());
  // A projector plugged in or pulled out while presenting.
  connect(qApp, &QGuiApplication::screenAdded, this, &TForm1::QueuePlacing);
  connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* gone) {
    // Hidden before Qt moves it onto a screen that is left, over this window.
    if (Form4 && Form4->screen() == gone) Form4->hide();
    QueuePlacing();
  });
  if (QWindow* window = windowHandle())
    connect(window, &QWindow::screenChanged, this, &TForm1::QueuePlacing);
}

void TForm1::FormResize(QObject*) { ArrangeAnswerButtons(); }

void TForm1::CreateAnswerButtons() {
  for (int n = 1; n <= kMaxAnswers; ++n) {
    // Owner and parent are one in Qt: the panel, which the window owns.
    auto* button = new TSpeedButton(Panel1);
    AnswerButtons[n] = button;
    button->setObjectName(QStringLiteral("Button") + IntToStr(n));
    button->OnClick = [this, button] { SpeedButton1Click(button); };
    button->setVisible(true);
    button->Tag = n;
    button->SetCaption(IntToStr(n));
    StyleAnswerButton(button, n);
    button->setToolTip(KeysOf(n));
    button->setAccessibleDescription(KeysOf(n));
  }
}

// Button 10 answers to the 0 key, the others to their own digit.
QString TForm1::KeysOf(int n) {
  return QStringLiteral("Голос: клавиша %1; правка: Ctrl+%1").arg(n % 10);
}

void TForm1::StyleAnswerButton(TSpeedButton* button, int n) {
  const QRect t = SpeedButton1->geometry();
  SetBounds(button, n * t.width() + 1, t.top(), t.width(), t.height());
  button->SetButtonFont(SpeedButton1->font());
  button->SetFontSize(SpeedButton1->FontSize());
  button->SetFlat(true);
}

void TForm1::ArrangeAnswerButtons() {
  // The window is resized once while it is made, before the settings window exists.
  if (!Form2) return;
  const int count = AnswerCount(*Form2);
  const AnswerRow row = ComputeAnswerRow(Panel1->width(), count);
  const QRect t = SpeedButton1->geometry();
  QStringList captions;
  for (int i = 1; i <= count; ++i) captions << AnswerCaption(*Form2, i);
  for (int i = 1; i <= count; ++i) {
    TSpeedButton* button = AnswerButtons[i];
    button->SetCaption(AnswerCaption(*Form2, i));
    button->SetDistinctStart(DistinctStart(captions, i - 1));
    // The whole caption, however it is cut on the button, above the keys.
    button->setToolTip(captions.at(i - 1).isEmpty() ? KeysOf(i)
                                                    : captions.at(i - 1) + u'\n' + KeysOf(i));
    SetBounds(button, row.Left(i), t.top(), row.width, t.height());
    button->setVisible(true);
    button->SetFontSize(AnswerFontSize(*Form2));
    Answers[i].Caption = AnswerCaption(*Form2, i);
  }
  for (int i = count + 1; i <= kMaxAnswers; ++i) AnswerButtons[i]->setVisible(false);
}

void TForm1::RebuildChart() {
  if (!Form2) return;
  auto* series = new TBarSeries(Chart1);
  Chart1->ClearSeriesList();  // releases the earlier series at once
  series->SetParentChart(Chart1);
  series->SetMarksFontSize(MarkFontSize(*Form2));
  Chart1->SetLegendFontSize(LegendFontSize(*Form2));
  const int count = AnswerCount(*Form2);
  const bool withValue = Form2->CheckBox1->Checked();
  for (int i = 1; i <= count; ++i) {
    const TColor color = AnswerColor(*Form2, i);
    QString label = Answers[i].Caption;
    if (withValue) label += QStringLiteral(": ") + IntToStr(Answers[i].Votes);
    series->Add(Answers[i].Votes, label, color);
  }
  SpeakCounts();
  PresentationFollows();
}

void TForm1::PresentationFollows() {
  if (Form4 && PresentingApart()) Form4->Follow(*this);
}

void TForm1::SpeakCounts() {
  // A screen reader says each answer with its count, and the chart as the list of them.
  const int count = AnswerCount(*Form2);
  QStringList bars;
  for (int i = 1; i <= count; ++i) {
    const QString spoken =
        SpokenAnswer(i) + QStringLiteral(", голосов: ") + IntToStr(Answers[i].Votes);
    AnswerButtons[i]->setAccessibleName(spoken);
    bars << spoken;
  }
  Chart1->setAccessibleDescription(bars.join(QStringLiteral("; ")));
}

void TForm1::SpeedButton1Click(QObject* Sender) {
  const int tag = static_cast<TSpeedButton*>(Sender)->Tag;
  const int before = Answers[tag].Votes;
  // Counts are 32-bit: a vote on the largest count keeps it there instead of overflowing.
  Answers[tag].Votes = SaturatingIncrement(before);
  countedVotes_.push_back({tag, before});
  if (countedVotes_.size() > kMaxVotesToTakeBack) countedVotes_.pop_front();
  RebuildChart();
  Say(SpokenAnswer(tag) + QStringLiteral(": ") + IntToStr(Answers[tag].Votes));
}

void TForm1::SpeedButton3Click(QObject*) { Form2->Show(); }

void TForm1::Chart1ClickSeries(TChart*, TBarSeries*, int ValueIndex, Qt::MouseButton,
                               Qt::KeyboardModifiers, int, int) {
  const int slot = ValueIndex + 1;
  Form3->Edit1->SetText(IntToStr(Answers[slot].Votes));
  Form3->SetCaption(QStringLiteral("правка значения: \"") + Answers[slot].Caption + u'"');
  Form3->ShowModal();
  if (Form3->ModalResult() == mrOk) {
    Answers[slot].Votes = StrToIntDef(Form3->Edit1->Text(), 0);
    ForgetVotes();
  }
  RebuildChart();
  if (Form3->ModalResult() == mrOk)
    Say(SpokenAnswer(slot) + QStringLiteral(": ") + IntToStr(Answers[slot].Votes));
}

void TForm1::FormClose(QObject*, TCloseAction& Action) {
  if (MessageDlgYesNo(QStringLiteral("Закрыть программу?"), this) != mrYes)
    Action = TCloseAction::None;
}

// ---- Keys

void TForm1::DefineKeys(QWidget* window) {
  // A held key counts once, as a held mouse button does; a key typed again within a millisecond
  // (a macro keypad, a clicker) counts each time, though Qt marks it as a repeat.
  WatchKeyRepeats();
  auto bind = [this, window](QKeySequence keys, std::function<void()> action) {
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(true);
    connect(shortcut, &QShortcut::activated, this, [this, action] {
      if (!PressIsHeldRepeat()) RunHandler(this, action);
    });
    return shortcut;
  };
  // The keypad's digits come as the same keys with the keypad flag, which Qt also tries without.
  static_assert(kMaxAnswers == 10, "one digit key per answer");
  for (int n = 1; n <= kMaxAnswers; ++n) {
    bind(QKeySequence(Qt::Key_0 + n % 10), [this, n] { AnswerKeyPress(n); });
    bind(QKeySequence(Qt::CTRL | (Qt::Key_0 + n % 10)), [this, n] { CorrectionKeyPress(n); });
  }
  bind(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { TakeBackVote(); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopyChart(); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] { SpeedButton3Click(SpeedButton3); });
  bind(QKeySequence(Qt::Key_F11), [this] { TogglePresentation(); });
  // A presenter's remote: F5 (or Shift+F5) starts the presentation, Esc ends it, B or "." blanks
  // it (also at those keys' places on a Russian layout, И and Ю). Its Page Up, Page Down and
  // arrows are left to do nothing here.
  for (QKeySequence start : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::SHIFT | Qt::Key_F5)})
    bind(start, [this] {
      if (!presenting_) TogglePresentation();
    });
  for (int blank : {int(Qt::Key_B), int(Qt::Key_Period), 0x0418, 0x042E})
    bind(QKeySequence(blank), [this] { ToggleBlank(); });
  QShortcut* leave = bind(QKeySequence(Qt::Key_Escape), [this] {
    if (presenting_) TogglePresentation();
  });
  leave->setEnabled(presenting_);
  leavePresentation_.push_back(leave);
}

void TForm1::AnswerKeyPress(int slot) {
  if (!Form2) return;
  if (slot < 1 || slot > AnswerCount(*Form2)) {
    Say(QStringLiteral("Ответа %1 нет").arg(slot));
    return;
  }
  TSpeedButton* button = AnswerButtons[slot];
  SpeedButton1Click(button);
  // The button shows the press for a moment, as under the mouse; one held by the mouse is left be.
  if (button->isDown()) return;
  button->setDown(true);
  QTimer::singleShot(100, button, [button] { button->setDown(false); });
}

// As a click on the answer's bar does; the bar's other arguments are not read.
void TForm1::CorrectionKeyPress(int slot) {
  if (!Form2 || slot < 1 || slot > AnswerCount(*Form2)) return;
  TBarSeries* series = Chart1->SeriesList().isEmpty() ? nullptr : Chart1->SeriesList().front();
  Chart1ClickSeries(Chart1, series, slot - 1, Qt::NoButton, Qt::ControlModifier, 0, 0);
}

void TForm1::TakeBackVote() {
  if (countedVotes_.empty()) {
    Say(QStringLiteral("Нечего отменять"));
    return;
  }
  const CountedVote last = countedVotes_.back();
  countedVotes_.pop_back();
  Answers[last.slot].Votes = last.before;
  RebuildChart();
  Say(QStringLiteral("Голос отменён. ") + SpokenAnswer(last.slot) + QStringLiteral(": ") +
      IntToStr(Answers[last.slot].Votes));
}

void TForm1::ForgetVotes() { countedVotes_.clear(); }

void TForm1::TogglePresentation() {
  QScreen* apart = presenting_ ? nullptr : PresentationScreen();
  if (!presenting_ && apart) {
    presenting_ = true;
    apart_ = true;
    if (!Form4) {
      Application.CreateForm(Form4);
      // A compositor that gives the new window the keyboard (weston) lets no program hand it
      // back: there the presentation window answers the console's keys.
      DefineKeys(Form4);
    }
    Form4->SetBlanked(false);
    Form4->Follow(*this);
    Form4->ShowOn(apart);
  } else if (!presenting_) {
    geometryBeforePresenting_ = geometry();
    stateBeforePresenting_ = windowState();
    presenting_ = true;
    apart_ = false;
    SpeedButton3->hide();
    Panel1->hide();
    AlignChildren(this);
    // Where no window manager honours the full-screen state, the geometry still covers it.
    if (!platform::SystemSizesFullScreen())
      if (QScreen* target = screen()) setGeometry(target->geometry());
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
  } else if (apart_) {
    presenting_ = false;
    apart_ = false;
    Form4->hide();
  } else {
    presenting_ = false;
    SpeedButton3->show();
    Panel1->show();
    setWindowState(stateBeforePresenting_);
    // A window system that sized the window for the state gives it its old size and place back.
    if (!platform::SystemSizesFullScreen()) setGeometry(geometryBeforePresenting_);
    AlignChildren(this);
    ArrangeAnswerButtons();
  }
  blank_->hide();
  waiting_ = false;
  for (QShortcut* leave : leavePresentation_) leave->setEnabled(presenting_);
  if (!presenting_)
    Say(QStringLiteral("Обычный вид"));
  else if (apart_)
    Say(QStringLiteral("Показ на экране ") + apart->name());
  else
    Say(QStringLiteral("Полный экран"));
  emit PresentationChanged(presenting_);
}

QScreen* TForm1::PresentationScreen() const {
  QScreen* own = screen();
  if (!own) return nullptr;
  const QList<QScreen*> screens = QGuiApplication::screens();
  // A screen that mirrors this one (or overlaps it) would put the presentation over the console.
  for (auto it = screens.crbegin(); it != screens.crend(); ++it)
    if (*it != own && !(*it)->geometry().intersects(own->geometry())) return *it;
  return nullptr;
}

void TForm1::QueuePlacing() {
  if (placingQueued_ || !PresentingApart()) return;
  placingQueued_ = true;
  // Once Qt has finished with the screens it changed: several may come and go at once.
  QMetaObject::invokeMethod(
      this,
      [this] {
        placingQueued_ = false;
        PlacePresentation();
      },
      Qt::QueuedConnection);
}

void TForm1::PlacePresentation() {
  if (!PresentingApart() || !Form4) return;
  QScreen* target = PresentationScreen();
  if (!target) {
    Form4->hide();
    if (!waiting_) Say(QStringLiteral("Экран показа отключён"));
    waiting_ = true;
    return;
  }
  const bool moves = waiting_ || !Form4->isVisible() || Form4->screen() != target;
  waiting_ = false;
  Form4->ShowOn(target);
  if (moves) Say(QStringLiteral("Показ на экране ") + target->name());
}

void TForm1::ToggleBlank() {
  if (!presenting_) return;
  const bool blanked = !Blanked();
  if (apart_)
    Form4->SetBlanked(blanked);
  else
    blank_->setVisible(blanked);
  Say(blanked ? QStringLiteral("Показ затемнён") : QStringLiteral("Показ открыт"));
}

bool TForm1::Blanked() const {
  if (!presenting_) return false;
  return apart_ ? Form4->Blanked() : !blank_->isHidden();
}

QString TForm1::SpokenAnswer(int slot) const {
  const QString& caption = Answers[slot].Caption;
  return caption.isEmpty() ? QStringLiteral("ответ ") + IntToStr(slot) : caption;
}

void TForm1::Say(const QString& text) {
  QWidget* front = QApplication::activeWindow();
  Announce(Form2 && front == Form2 ? static_cast<QWidget*>(Form2) : this, text);
}

void TForm1::CopyChart() {
  // Without memory for the picture Qt grabs an empty one: the clipboard keeps what it had.
  // The picture is in the display's pixels: the chart's size times the display's scale.
  const QImage picture = Chart1->grab().toImage();
  const QSize drawn = (QSizeF(Chart1->size()) * Chart1->devicePixelRatioF()).toSize();
  if (picture.isNull() || picture.size() != drawn) {
    ShowMessage(QStringLiteral("Недостаточно памяти, чтобы скопировать диаграмму."), this);
    return;
  }
  std::vector<ResultRow> rows;
  for (int i = 1; Form2 && i <= AnswerCount(*Form2); ++i)
    rows.push_back({Answers[i].Caption, Answers[i].Votes});
  auto* copied = new QMimeData;
  copied->setImageData(picture);
  // The counts grouped as the chart's legend shows them.
  copied->setText(ResultsText(Label1->Caption(), rows, true));
  QApplication::clipboard()->setMimeData(copied);
  Say(QStringLiteral("Диаграмма скопирована"));
}

}  // namespace vote
