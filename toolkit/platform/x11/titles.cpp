// Window titles as X11's legacy property takes them.
#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <utility>

#include "platform.h"
#include "posix/posix.h"
#include "x11/x11.h"

namespace platform {

using x11::Owned;

namespace {
// A title as the X11 legacy title takes it: Latin-1 as a STRING where it has nothing else, else as
// COMPOUND_TEXT with Cyrillic in ISO 8859-5's right half; any other character, and control
// characters but tab and newline, become '?'.
std::pair<xcb_atom_t, QByteArray> LegacyTitle(xcb_connection_t* connection, const QString& title) {
  QByteArray text;
  bool latin1Only = true;
  char right = 'A';  // the right half the compound text starts with: Latin-1's
  for (const char32_t c : title.toUcs4()) {
    char byte = '?', half = 0;
    if ((c >= 0x20 && c < 0x7F) || c == u'\t' || c == u'\n')
      byte = char(c);
    else if (c >= 0xA0 && c <= 0xFF)
      byte = char(c), half = 'A';
    else if (c >= 0x401 && c <= 0x45F && c != 0x40D && c != 0x450 && c != 0x45D)
      byte = char(c - 0x360), half = 'L';
    if (half && half != right) {
      text += "\x1b-";
      text += half;
      right = half;
    }
    if (half == 'L') latin1Only = false;
    text += byte;
  }
  if (latin1Only) return {XCB_ATOM_STRING, text};
  const Owned<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, 13, "COMPOUND_TEXT"),
                            nullptr),
      &std::free);
  return {atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE), text};
}

class LegacyTitles : public QObject {
 public:
  explicit LegacyTitles(xcb_connection_t* connection) : connection_(connection) {}

 protected:
  // Qt writes the title as a window's system window is made (its first showing) and at every
  // change of it, each before the widget hears of it.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::Show ||
        event->type() == QEvent::WinIdChange)
      if (auto* widget = qobject_cast<QWidget*>(object);
          widget && widget->isWindow() && widget->testAttribute(Qt::WA_WState_Created))
        Write(*widget);
    return QObject::eventFilter(object, event);
  }

 private:
  void Write(const QWidget& widget) {
    const auto [type, text] =
        LegacyTitle(connection_,
                    widget.windowHandle() ? widget.windowHandle()->title() : widget.windowTitle());
    if (type == XCB_ATOM_NONE) return;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, xcb_window_t(widget.winId()),
                        XCB_ATOM_WM_NAME, type, 8, uint32_t(text.size()), text.constData());
    xcb_flush(connection_);
  }
  xcb_connection_t* connection_;
};
}  // namespace

void KeepLegacyTitlesRight() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection() || posix::LocaleIsUtf8()) return;
  auto* titles = new LegacyTitles(x11->connection());
  titles->setParent(qGuiApp);
  qGuiApp->installEventFilter(titles);
}

}  // namespace platform
