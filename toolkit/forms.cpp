#include "forms.h"

#include <sys/mman.h>
#include <QApplication>
#include <QCloseEvent>
#include <QLibraryInfo>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <limits>

#include "accessible.h"
#include "graphics.h"
#include "handlererrors.h"

TApplication Application;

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
  if (client) client->setGeometry(0, top, width, std::max(0, bottom - top));
}

TForm::TForm() : QWidget(nullptr) {
  InstallAccessibleInterfaces();  // a screen reader finds a frame or a dialog, not a filler
  setAttribute(Qt::WA_DeleteOnClose, false);
  SetColor(BtnFaceColor());
  KeepInsideScreen(this);
}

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
  if (borderStyle_ == TBorderStyle::ToolWindow)
    setFixedSize(clientWidth, clientHeight);
  else
    resize(clientWidth, clientHeight);
}

QRect FitIntoArea(const QRect& client, const QMargins& frame, const QRect& area, bool sizeable,
                  const QSize& minimum) {
  // In 64 bits, so that no size or position the window system reports can overflow.
  struct Span {
    qint64 start, size;
    qint64 end() const { return start + size; }
  };
  const auto positive = [](int value) { return qint64(std::max(value, 0)); };
  const auto fit = [&](Span outer, qint64 areaStart, qint64 areaSize, qint64 margins,
                       qint64 least) {
    if (sizeable) outer.size = std::max(std::min(outer.size, areaSize), least + margins);
    // The far edge in first, then the near one, so that a window larger than the area keeps its
    // title bar and its left edge on the screen.
    if (outer.end() > areaStart + areaSize) outer.start = areaStart + areaSize - outer.size;
    if (outer.start < areaStart) outer.start = areaStart;
    return outer;
  };
  const qint64 left = positive(frame.left()), top = positive(frame.top());
  const qint64 across = left + positive(frame.right()), down = top + positive(frame.bottom());
  const Span columns{client.x() - left, positive(client.width()) + across};
  const Span rows{client.y() - top, positive(client.height()) + down};
  const qint64 areaWidth = positive(area.width()), areaHeight = positive(area.height());
  const auto inside = [](Span outer, qint64 areaStart, qint64 areaSize) {
    return outer.start >= areaStart && outer.end() <= areaStart + areaSize;
  };
  if (areaWidth == 0 || areaHeight == 0 ||
      (inside(columns, area.x(), areaWidth) && inside(rows, area.y(), areaHeight)))
    return client;
  const Span x = fit(columns, area.x(), areaWidth, across, positive(minimum.width()));
  const Span y = fit(rows, area.y(), areaHeight, down, positive(minimum.height()));
  const auto clamp = [](qint64 value) {
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min() / 2,
                                  std::numeric_limits<int>::max() / 2));
  };
  return QRect(clamp(x.start + left), clamp(y.start + top), clamp(x.size - across),
               clamp(y.size - down));
}

namespace {
// Where `window`, framed by `frame`, with its frame's corner at `corner` and a client area of
// `size`, stands inside its screen's available area: its client rectangle.
QRect FittedClient(const QWidget* window, const QMargins& frame, QPoint corner, QSize size) {
  const QRect client(corner + QPoint(frame.left(), frame.top()), size);
  QScreen* target = QGuiApplication::screenAt(window->geometry().center());
  if (!target) target = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!target) return client;
  const bool sizeable = window->minimumSize() != window->maximumSize();
  return FitIntoArea(client, frame, target->availableGeometry(), sizeable, window->minimumSize());
}

// Fits a window as it is shown, with the frame it had before or a usual one; then, once the
// window manager has framed and mapped it, once more with the real frame. Only once per showing:
// what the user does with the window later stays.
class ScreenKeeper : public QObject {
 public:
  explicit ScreenKeeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object != window_) {
      // The frame is known once the window is first exposed: a window manager frames and places
      // a window before it maps it. Geometry reported before that may be the frame's passing one.
      if (event->type() == QEvent::Expose && awaitingFrame_ && window_->windowHandle() == object &&
          window_->windowHandle()->isExposed())
        RefitFramed();
      return false;
    }
    switch (event->type()) {
      case QEvent::Show:
        if (event->spontaneous() || IsPlacedBySystem(window_)) break;
        FitAsShown();
        break;
      case QEvent::Hide: awaitingFrame_ = false; break;
      default: break;
    }
    return false;
  }

 private:
  static bool IsPlacedBySystem(const QWidget* window) {
    return window->windowState() &
           (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized);
  }

  void FitAsShown() {
    // Before the window manager has framed the window its frame is not known: reckon with a usual
    // one, so that its title bar and its bottom and right edges are not left just off the screen.
    QWindow* handle = window_->windowHandle();
    QMargins frame = handle ? handle->frameMargins() : QMargins();
    const bool frameless = window_->windowFlags() & Qt::FramelessWindowHint;
    if (frame.isNull() && !frameless &&
        QGuiApplication::platformName() != QLatin1String("offscreen"))
      frame = QMargins(4, 28, 4, 4);
    // The frame's corner is the window's position, as its definition gives it.
    requestedCorner_ = window_->frameGeometry().topLeft();
    requestedSize_ = window_->size();
    const QRect client =
        QRect(requestedCorner_ + QPoint(frame.left(), frame.top()), requestedSize_);
    const QRect fitted = FittedClient(window_, frame, requestedCorner_, requestedSize_);
    movedIn_ = fitted != client;
    // The client area's place, not the frame's: a window not yet framed would otherwise have its
    // client area put where its frame's corner belongs, and its title bar above the screen.
    if (movedIn_) window_->setGeometry(fitted);
    awaitingFrame_ = !frameless;
    if (handle) handle->installEventFilter(this);
  }

  void RefitFramed() {
    awaitingFrame_ = false;
    if (!window_->isVisible() || IsPlacedBySystem(window_)) return;
    // No frame: no window manager, or one that frames nothing.
    const QMargins frame = window_->windowHandle()->frameMargins();
    // A window moved in at first is fitted again from its definition, now with the real frame, so
    // that it takes the room the reckoned frame left; one that fitted is touched only if its real
    // frame does not.
    const QRect fitted = movedIn_ ? FittedClient(window_, frame, requestedCorner_, requestedSize_)
                                  : FittedClient(window_, frame, window_->frameGeometry().topLeft(),
                                                 window_->size());
    if (fitted != window_->geometry()) window_->setGeometry(fitted);
  }

  QWidget* window_;
  bool awaitingFrame_ = false;
  bool movedIn_ = false;
  QPoint requestedCorner_;
  QSize requestedSize_;
};
}  // namespace

void KeepInsideScreen(QWidget* window) {
  static const char* const kept = "toolkitKeptInsideScreen";
  if (!window || window->property(kept).toBool()) return;
  window->setProperty(kept, true);
  new ScreenKeeper(window);
}

void TForm::BeforeShowing() {
  if (!popupParent_) return;
  popupParent_->winId();
  winId();
  if (windowHandle() && popupParent_->windowHandle())
    windowHandle()->setTransientParent(popupParent_->windowHandle());
}

void TForm::Show() {
  BeforeShowing();
  if (coversScreen_) {
    // Where no window manager honours the full-screen state, the geometry still covers it.
    QScreen* target = screen() ? screen() : QGuiApplication::primaryScreen();
    if (target) setGeometry(target->geometry());
    showFullScreen();
  } else {
    show();
  }
  raise();
  // Not activateWindow(): Qt counts a window whose owner is active as active already, and would
  // leave the keyboard with the owner.
  if (QWindow* window = windowHandle()) window->requestActivate();
}

int TForm::ShowModal() {
  modalResult_ = mrNone;
  if (isVisible()) hide();
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  modalLoop_ = &loop;
  Show();
  if (modalResult_ == mrNone && isVisible()) loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  return modalResult_;
}

void TForm::SetModalResult(int result) {
  modalResult_ = result;
  if (result != mrNone && modalLoop_) modalLoop_->quit();
}

namespace {
// Whether a window of `size` can have its back buffer (4 bytes a pixel, whether shared with the
// X server or Qt's own image) with some memory to spare for painting. Qt draws into a missing
// buffer with painters that are not active, which some of its controls do not survive (a line
// edit's cursor).
bool BufferFits(QSize size) {
  const qint64 bytes = qint64(size.width()) * size.height() * 4 + (qint64(8) << 20);
  void* probe =
      mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return false;
  munmap(probe, size_t(bytes));
  return true;
}

// A window system may impose any size on a window, including one for which there is no memory
// (a resize request to 8192 x 8192 under an address-space limit). Every window of the program,
// Qt's own dialogs included, then keeps the size it had: the resize is seen before the window's
// layout or arrangement runs, and is undone.
class BufferGuard : public QObject {
 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Resize || !object->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(object);
    const auto* resize = static_cast<QResizeEvent*>(event);
    const auto area = [](QSize size) { return qint64(size.width()) * size.height(); };
    if (!window->isWindow() || !resize->oldSize().isValid() ||
        area(resize->size()) <= area(resize->oldSize()) || BufferFits(resize->size()))
      return false;
    window->resize(resize->oldSize());
    return true;
  }
};
}  // namespace

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AlignChildren(this);
  RunHandler(this, OnResize);
}

void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) RunHandler(this, OnShow);
}

void TForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (modalLoop_ && !event->spontaneous()) {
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
  if (modalLoop_) {
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    modalLoop_->quit();
  }
  // Closing the main window ends the program whatever else is shown; others are only hidden.
  if (Application.IsMainForm(this)) Application.Terminate();
}

void KeepSettingsAway() {
  // These programs store nothing: send Qt's own settings (the colour dialog's custom colours
  // among them) to a folder that can never exist, so nothing is read or written.
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
      QSettings::setPath(format, scope, QStringLiteral("/proc/self/no-settings"));
}

namespace {
// The designed colours (a navy question, a blue chart title, black and green texts) were chosen
// for a light window face. Keeping that face whatever the desktop's palette keeps every one of
// them readable as designed; recolouring texts for a dark face would change the design.
void KeepDesignedFace() {
  // A light grey face, white fields, black text: fixed values, since a desktop theme hands even
  // the style's own standard palette its dark colours.
  const QColor face(239, 239, 239), text(Qt::black), base(Qt::white);
  QPalette palette(text, face, face.lighter(150), face.darker(150), face.darker(130), text, base);
  palette.setColor(QPalette::Midlight, face.darker(130).lighter(110));
  palette.setColor(QPalette::Shadow, face.darker(150).darker(135));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
  palette.setColor(QPalette::ToolTipText, text);
  QColor placeholder = text;
  placeholder.setAlpha(128);
  palette.setColor(QPalette::PlaceholderText, placeholder);
  palette.setColor(QPalette::Active, QPalette::Highlight, QColor(48, 140, 198));
  palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(48, 140, 198));
  palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
  const QColor disabledText(190, 190, 190);
  for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, disabledText);
  palette.setColor(QPalette::Disabled, QPalette::Base, face);
  palette.setColor(QPalette::Link, QColor(0, 0, 255));
  palette.setColor(QPalette::LinkVisited, QColor(255, 0, 255));
  // Every role set in every group, so that a later change of the desktop's palette, which Qt
  // resolves against the program's, leaves all of them as they are.
  for (int group = 0; group < QPalette::NColorGroups; ++group)
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto g = static_cast<QPalette::ColorGroup>(group);
      const auto r = static_cast<QPalette::ColorRole>(role);
      palette.setColor(g, r, palette.color(g, r));
    }
  QApplication::setPalette(palette);
}

// The windows speak Russian; so do Qt's own dialogs (the colour dialog's labels and buttons),
// whatever the desktop's language.
void SpeakRussianInQtDialogs() {
  static QTranslator* translator = nullptr;
  if (translator) return;
  translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_ru"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
}
}  // namespace

void TApplication::Initialize() {
  KeepSettingsAway();
  KeepDesignedFace();
  SpeakRussianInQtDialogs();
  // The windows name the fonts of the desktop they were designed on; map them onto the
  // metric-compatible families Debian ships, so that texts fit their boxes.
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
  // The toolkit's own dialogs (message box, colour dialog) speak in the desktop's small face.
  QApplication::setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
  QApplication::setQuitOnLastWindowClosed(false);
  static QPointer<BufferGuard> guard;  // one per application object, whatever the runs of a test
  if (!guard) {
    guard = new BufferGuard;
    guard->setParent(qApp);
    qApp->installEventFilter(guard);
  }
}

void TApplication::Created(TForm* form) {
  if (!mainForm_) {
    mainForm_ = form;
    form->winId();  // the main window's system window exists at once
  }
  form->loading_ = false;
  RunHandler(form, form->OnCreate);
}

int TApplication::Run() {
  if (mainForm_) mainForm_->Show();
  running_ = true;
  const int code = QApplication::exec();
  running_ = false;
  DestroyForms();  // everything ends with the program; nothing is saved
  return code;
}

// exit(), not quit(): quit() would first ask every window to close.
// Outside Run (a test driving the windows) there is no loop to end.
void TApplication::Terminate() {
  if (running_) QCoreApplication::exit(0);
}

void TApplication::DestroyForms() {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
    delete it->form.data();
    it->clearReference();
  }
  forms_.clear();
  mainForm_ = nullptr;
}
