#include "form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <climits>

#include "accessible.h"
#include "align.h"
#include "application.h"
#include "bufferguard.h"
#include "graphics.h"
#include "handlererrors.h"
#include "keysbyplace.h"
#include "platform.h"
#include "programtitle.h"
#include "screenkeeper.h"
#include "workarounds.h"

TForm::TForm() : QWidget(nullptr) {
  setProperty(kFillingDefinition, true);
  InstallAccessibleInterfaces();  // a screen reader finds a frame or a dialog, not a filler
  MatchShortcutsByPlace();        // Ctrl+Я as Ctrl+Z on a Russian layout
  setAttribute(Qt::WA_DeleteOnClose, false);
  SetColor(BtnFaceColor());
  KeepInsideScreen(this);
}

bool TForm::Loading() const { return property(kFillingDefinition).toBool(); }

void TForm::SetColor(const QColor& color) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, color);
  setPalette(palette);
  setAutoFillBackground(true);
}

void TForm::SetCaption(const QString& caption) {
  caption_ = caption;
  UpdateTitle();
}

void TForm::UpdateTitle() {
  setWindowTitle(borderStyle_ == TBorderStyle::None ? ApplicationTitle() : caption_);
}

void TForm::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  Qt::WindowFlags flags = Qt::Window;
  switch (style) {
    case TBorderStyle::Sizeable: break;
    case TBorderStyle::ToolWindow:
      flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
      break;
    case TBorderStyle::None: flags = Qt::Window | Qt::FramelessWindowHint; break;
  }
  setWindowFlags(flags);
  UpdateTitle();
}

void TForm::SetDesignBounds(int left, int top, int clientWidth, int clientHeight) {
  move(left, top);
  if (borderStyle_ == TBorderStyle::ToolWindow) {
    designSize_ = QSize(clientWidth, clientHeight);
    setFixedSize(designSize_);
  } else
    resize(clientWidth, clientHeight);
}

void TForm::BeforeShowing() {
  if (designSize_.isValid() && WorkaroundOn(Workaround::TitleFit)) FitTitle();
  if (!popupParent_) return;
  popupParent_->winId();
  winId();
  if (windowHandle() && popupParent_->windowHandle())
    windowHandle()->setTransientParent(popupParent_->windowHandle());
}

// A fixed-size window whose title bar the program draws is made wide enough for its title, as far
// as the screen allows; its controls stay together as designed, in the middle.
void TForm::FitTitle() {
  int width = designSize_.width();
  if (const int wanted = platform::TitleBarWidth(windowTitle()); wanted > width) {
    QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
    const int room =
        target ? target->availableGeometry().width() - platform::TitleBarEdges() : wanted;
    width = std::max(width, std::min(wanted, room));
  }
  if (width == this->width() && height() == designSize_.height()) return;
  setFixedSize(width, designSize_.height());
  const int shift = (width - designSize_.width()) / 2;
  for (QObject* object : children())
    if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow())
      child->move(child->pos() + QPoint(shift - contentsShift_, 0));
  contentsShift_ = shift;
}

// A window of a fixed size asks the window system for exactly that size, so for no maximising;
// where a title bar offers maximising anyway (Qt's own on Wayland draws the button whatever the
// window asks), the request is undone.
void TForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && designSize_.isValid() &&
      WorkaroundOn(Workaround::MaximiseUndo) && (windowState() & Qt::WindowMaximized))
    setWindowState(windowState() & ~Qt::WindowMaximized);
}

// Nor does it ask for a minimise button; Qt's title bar on Wayland offers one all the same, and
// its click reaches only the window, never the widget. A compositor there gives a client no way
// to take a minimise back, and may have nothing that shows minimised windows (weston): the window
// would be lost, a modal one still holding its loop while the window below takes keys again. So
// it is mapped anew, as it was.
void TForm::WindowStatesChanged(Qt::WindowState state) {
  if ((state & Qt::WindowMinimized) && designSize_.isValid() &&
      WorkaroundOn(Workaround::MinimiseRestore) && platform::ProgramDrawsTitleBars())
    QMetaObject::invokeMethod(this, &TForm::BringBack, Qt::QueuedConnection);
}

// Hidden and shown again, with the focus where it was: a modal loop goes on, and the window's own
// handlers are not run as for the program's showing. The compositor's next configure has already
// put the window's state back to normal (no configure tells of a minimise), so the minimise asked
// for is what counts.
void TForm::BringBack() {
  if (!isVisible()) return;
  const QPointer<QWidget> focus = focusWidget();
  bringingBack_ = true;
  hide();
  if (QWindow* window = windowHandle())
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
  Show();
  bringingBack_ = false;
  if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::Show() {
  BeforeShowing();
  QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect area = target ? target->geometry() : QRect();
  // A window made at the screen's size before the buffer guard sees a resize: with no memory
  // for its buffer and a picture of its size, it is shown in the middle of the screen at the
  // largest size of the screen's shape that has it, instead of painting without a buffer.
  QSize fits = area.size();
  const auto roomFor = [](QSize size) {
    return BufferFits(QSize(size.width(), std::min(size.height(), INT_MAX / 2) * 2));
  };
  while (coversScreen_ && fits.width() > 160 && !roomFor(fits)) fits /= 2;
  if (coversScreen_ && fits != area.size()) {
    setGeometry(QRect(area.center() - QPoint(fits.width() / 2, fits.height() / 2), fits));
    show();
  } else if (coversScreen_) {
    // Where no window manager honours the full-screen state, the geometry still covers it.
    if (target) setGeometry(area);
    showFullScreen();
  } else if (!isVisible() && !ShowingFits(this)) {
    return;  // a dialog's ShowModal then returns at once, nothing chosen
  } else {
    show();
  }
  raise();
  if (QWindow* window = windowHandle()) {
    connect(window, &QWindow::windowStateChanged, this, &TForm::WindowStatesChanged,
            Qt::UniqueConnection);
    connect(window, &QWindow::screenChanged, this, &TForm::WatchScreen, Qt::UniqueConnection);
  }
  WatchScreen();
  // Not activateWindow(): Qt counts a window whose owner is active as active already, and would
  // leave the keyboard with the owner.
  if (QWindow* window = windowHandle()) {
    window->requestActivate();
    // A window without an owner shown over another of the program's (moodscreen's scene over the
    // entry screen): a window manager may keep the keyboard and the top there (fluxbox, for a
    // focused full-screen window), while an owned window gets its owner's.
    if (!popupParent_ && WorkaroundOn(Workaround::OwnWindowActivation))
      platform::ActivateOverOwnWindow(window);
  }
}

void TForm::WatchScreen() {
  disconnect(screenWatch_);
  if (QScreen* target = screen())
    screenWatch_ = connect(target, &QScreen::geometryChanged, this, &TForm::FollowScreen);
  FollowScreen();
}

// A full-screen window takes its screen's new size (a projector's PC switched to another mode)
// at once, where no window manager sizes it for the state.
void TForm::FollowScreen() {
  if (!isVisible() || !(windowState() & Qt::WindowFullScreen) || platform::SystemSizesFullScreen())
    return;
  // The system window's geometry, not the widget's: a widget's own sets its state back to normal.
  QWindow* window = windowHandle();
  if (QScreen* target = screen(); window && target && geometry() != target->geometry())
    window->setGeometry(target->geometry());
}

int TForm::ShowModal() {
  const QPointer<QWidget> opener = QApplication::focusWidget();
  modalResult_ = mrNone;
  if (isVisible()) hide();
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  modalLoop_ = &loop;
  Show();
  platform::HoldKeysUntilFocused(windowHandle());
  modalOwner_ = opener ? opener->window() : popupParent_.data();
  modalOpener_ = opener;
  if (modalResult_ == mrNone && isVisible()) loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
  GiveKeyboardBackFirst();
  hide();
  setWindowModality(Qt::NonModal);
  ReturnKeyboard(modalOwner_, modalOpener_);
  if (modalOwner_) platform::HoldKeysUntilFocused(modalOwner_->windowHandle());
  return modalResult_;
}

// Without a window manager the X server gives the keyboard to no window when the dialog that has
// it is unmapped, and what is typed meanwhile is lost: the window below asks for it first.
void TForm::GiveKeyboardBackFirst() {
  if (isVisible() && isModal() && !platform::SystemSizesFullScreen())
    ReturnKeyboard(modalOwner_, modalOpener_);
}

void TForm::SetModalResult(int result) {
  modalResult_ = result;
  if (result != mrNone && modalLoop_) modalLoop_->quit();
}

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AlignChildren(this);
  RunHandler(this, OnResize);
}

void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous() && !bringingBack_) RunHandler(this, OnShow);
}

void TForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (modalLoop_ && !event->spontaneous() && !bringingBack_) {
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    modalLoop_->quit();
  }
}

void TForm::closeEvent(QCloseEvent* event) {
  TCloseAction action = TCloseAction::Hide;
  if (OnClose) RunHandler(this, [&] { OnClose(action); });
  if (action == TCloseAction::None) {
    event->ignore();
    return;
  }
  event->accept();
  if (modalLoop_) GiveKeyboardBackFirst();
  if (modalLoop_) {
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    modalLoop_->quit();
  }
  // Closing the main window ends the program whatever else is shown; others are only hidden.
  if (Application.IsMainForm(this)) Application.Terminate();
}

void ReturnKeyboard(QWidget* owner, QWidget* opener) {
  if (!owner || !owner->isVisible()) return;
  if (QWindow* window = owner->windowHandle()) window->requestActivate();
  if (opener && opener->window() == owner && opener->isVisible())
    opener->setFocus(Qt::ActiveWindowFocusReason);
}
