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

#include "accessible.h"
#include "graphics.h"
#include "handler.h"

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

QRect FitIntoArea(const QRect& frame, const QRect& area, bool sizeable, const QSize& minimum) {
  if (area.isEmpty() || area.contains(frame)) return frame;
  QRect fitted = frame;
  if (sizeable) {
    fitted.setWidth(std::max(std::min(frame.width(), area.width()), minimum.width()));
    fitted.setHeight(std::max(std::min(frame.height(), area.height()), minimum.height()));
  }
  // Right and bottom edges in first, then left and top, so that a window larger than the area
  // keeps its title bar and its left edge on the screen.
  if (fitted.right() > area.right()) fitted.moveRight(area.right());
  if (fitted.bottom() > area.bottom()) fitted.moveBottom(area.bottom());
  if (fitted.left() < area.left()) fitted.moveLeft(area.left());
  if (fitted.top() < area.top()) fitted.moveTop(area.top());
  return fitted;
}

void TForm::BeforeShowing() {
  if (popupParent_) {
    popupParent_->winId();
    winId();
    if (windowHandle() && popupParent_->windowHandle())
      windowHandle()->setTransientParent(popupParent_->windowHandle());
  }
  if (coversScreen_ || isVisible()) return;
  QScreen* target = QGuiApplication::screenAt(geometry().center());
  if (!target) target = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!target) return;
  // A window not yet framed by the window manager has no known frame: reckon with a usual one,
  // so that its bottom and right edges are not left just off the screen.
  QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  if (margins.isNull() && !(windowFlags() & Qt::FramelessWindowHint) &&
      QGuiApplication::platformName() != QLatin1String("offscreen"))
    margins = QMargins(4, 28, 4, 4);
  const QSize extra(margins.left() + margins.right(), margins.top() + margins.bottom());
  const QRect frame(pos(), size() + extra);
  const bool sizeable = minimumSize() != maximumSize();
  const QRect fitted =
      FitIntoArea(frame, target->availableGeometry(), sizeable, minimumSize() + extra);
  if (fitted == frame) return;
  move(fitted.topLeft());
  if (sizeable) resize(fitted.size() - extra);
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
