// Shortcuts by the key's place on a layout without Latin letters: keys come as a Russian layout
// gives them (Qt's key, text and the key's place: its XKB code, on Windows its scan code),
// straight into Qt's input handling.
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <QLineEdit>
#include <QShortcut>
#include <QtTest>
#include <memory>

#include "keysbyplace.h"
#include "platform.h"

namespace {
#ifdef _WIN32
// Each place is named by the number the platform reports for it. The XKB codes below are these
// scan codes plus 8, so 0x2C (44) for Z becomes 52 and 0x21 (33) for F becomes 41.
constexpr quint32 kPlaceZ = 0x2C, kPlaceC = 0x2E, kPlaceComma = 0x33, kPlaceF = 0x21;
#else
constexpr quint32 kPlaceZ = 52, kPlaceC = 54, kPlaceComma = 59, kPlaceF = 41;
#endif

// Built afresh in each test run, so the shortcut record and the edit's text start empty. The
// window is declared first because the controls take it as their parent, which then deletes them.
// The shortcuts' handlers capture this object's address, so it must stay where it was built.
struct Window {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QLineEdit* edit = new QLineEdit(window.get());
  QWidget* plain = new QWidget(window.get());  // a control that wants no key for itself
  QStringList fired;

  Window() {
    plain->setFocusPolicy(Qt::StrongFocus);
    edit->move(0, 40);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
          QKeySequence(Qt::CTRL | Qt::Key_Comma)}) {
      auto* shortcut = new QShortcut(keys, window.get());
      // With Qt's default of repeating, the row for a held key would record Ctrl+Z.
      shortcut->setAutoRepeat(false);
      QObject::connect(shortcut, &QShortcut::activated, window.get(),
                       [this, keys] { fired << keys.toString(); });
    }
  }

  // Presses and releases a key as the display server reports it.
  void Press(int key, Qt::KeyboardModifiers modifiers, quint32 place, const QString& text,
             bool repeat = false) {
    // Null until the widget has a native window, so callers show the window first.
    QWindow* handle = window->windowHandle();
    QWindowSystemInterface::handleExtendedKeyEvent(handle, QEvent::KeyPress, key, modifiers, place,
                                                   0, 0, text, repeat);
    QWindowSystemInterface::handleExtendedKeyEvent(handle, QEvent::KeyRelease, key, modifiers,
                                                   place, 0, 0, text, repeat);
    // The calls above may only queue the events. Without this flush the caller would compare
    // before anything was delivered.
    QWindowSystemInterface::flushWindowSystemEvents();
  }
};
}  // namespace

class TestKeysByPlace : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    const QKeyEvent probe(QEvent::KeyPress, 0x42F, Qt::ControlModifier, kPlaceZ, 0, 0);
    // Skipping here skips every test in the class, the Latin ones too.
    if (platform::LatinKeyAtPlace(probe) == Qt::Key_unknown)
      QSKIP("this system's own key mapping matches shortcuts by place");
    MatchShortcutsByPlace();
  }

  void keysOfARussianLayout_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<uint>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("inEdit");
    QTest::addColumn<QString>("fired");
    QTest::addColumn<QString>("typed");
    // Plain ints, because a row's value must have exactly its column's type; flags would not match
    // the int column.
    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    QTest::newRow("Ctrl+Я is Ctrl+Z")
        << 0x42F << ctrl << kPlaceZ << "\x19" << false << false << "Ctrl+Z"
        << "";
    // 0x421 is the Cyrillic letter that looks like a Latin C, so the key alone cannot match the
    // shortcut.
    QTest::newRow("Ctrl+Shift+С is Ctrl+Shift+C")
        << 0x421 << (ctrl | shift) << kPlaceC << "\x03" << false << false << "Ctrl+Shift+C"
        << "";
    QTest::newRow("Ctrl+Б is Ctrl+,")
        << 0x411 << ctrl << kPlaceComma << "б" << false << false << "Ctrl+,"
        << "";
    QTest::newRow("in an edit, Ctrl+Б is still Ctrl+,")
        << 0x411 << ctrl << kPlaceComma << "б" << false << true << "Ctrl+,"
        << "";
    // The edit claims the undo key before shortcuts are tried, so nothing is recorded, and undo in
    // an empty edit leaves it empty.
    QTest::newRow("an edit keeps Ctrl+Я as its own Ctrl+Z")
        << 0x42F << ctrl << kPlaceZ << "\x19" << false << true << ""
        << "";
    QTest::newRow("held, a shortcut that does not repeat fires once")
        << 0x42F << ctrl << kPlaceZ << "\x19" << true << false << ""
        << "";
    QTest::newRow("Ctrl+А has no shortcut")
        << 0x410 << ctrl << kPlaceF << "а" << false << true << ""
        << "";
    QTest::newRow("Я alone is typed")
        << 0x42F << int(Qt::NoModifier) << kPlaceZ << "я" << false << true << ""
        << "я";
    // Same key as the first row, but with a place that yields no Latin key, so no shortcut may
    // fire.
    QTest::newRow("a place not known") << 0x42F << ctrl << 200u << "я" << false << false << ""
                                       << "";
  }
  void keysOfARussianLayout() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(uint, place);
    QFETCH(QString, text);
    QFETCH(bool, repeat);
    QFETCH(bool, inEdit);
    QFETCH(QString, fired);
    QFETCH(QString, typed);
    Window w;
    w.window->show();
    // Focus and window shortcuts work only in the active window, so being shown is not enough.
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    (inEdit ? static_cast<QWidget*>(w.edit) : w.plain)->setFocus();
    w.Press(key, Qt::KeyboardModifiers(modifiers), place, text, repeat);
    // Comparing the whole list also catches a shortcut that fires twice for one press.
    QCOMPARE(w.fired, fired.isEmpty() ? QStringList() : QStringList{fired});
    QCOMPARE(w.edit->text(), typed);  // a key a shortcut took is not typed as well
  }

  // The Latin keys keep working as Qt matches them.
  void latinKeysStayQts() {
    Window w;
    w.window->show();
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    // Ctrl+Z goes to the plain control because the edit would keep it; the comma can then be tried
    // in the edit.
    w.plain->setFocus();
    w.Press(Qt::Key_Z, Qt::ControlModifier, kPlaceZ, "\x1a");
    w.edit->setFocus();
    w.Press(Qt::Key_Comma, Qt::ControlModifier, kPlaceComma, ",");
    QCOMPARE(w.fired, QStringList({"Ctrl+Z", "Ctrl+,"}));
  }
};

QTEST_MAIN(TestKeysByPlace)
#include "tst_keysbyplace.moc"
