// The platform seam on Windows: memory through VirtualAlloc, a job object's limits in place of an
// address-space limit, window messages (which Qt answers) in place of signals, a message box for
// what cannot start; Qt's Windows platform reports a window's frame from the start, and the
// desktop is always there.
#include <windows.h>

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSettings>
#include <QStyleOption>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "keyplaces.h"
#include "platform.h"

namespace {
// A job object (a sandbox, a container's runner, a developer's limit) may cap the memory the
// process commits: the counterpart of an address-space limit on Linux.
bool MemoryLimited() {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
  if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &info, sizeof info,
                                 nullptr))
    return false;
  const DWORD flags = info.BasicLimitInformation.LimitFlags;
  return flags & (JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_JOB_MEMORY);
}
}  // namespace

namespace platform {

// Windows has no session bus for Qt to launch (and Qt is built without D-Bus for it).
void KeepBusFromLaunching() {}

// A desktop is always there to draw on.
std::string DisplayProblem(const char*) { return std::string(); }

// A thread's stack is the executable's own (its header), and a job object's memory limit is met
// where each allocation is made.
std::string StackProblem(const char*) { return std::string(); }
std::string MemoryProblem(const char*) { return std::string(); }

// Qt's Windows font database asks the system for fonts as it needs them: there is no font
// configuration to load ahead, so the preload declines.
struct FontPreload::State {};
FontPreload::FontPreload(bool) : state_(std::make_unique<State>()) {}
FontPreload::~FontPreload() = default;
bool FontPreload::Started() const { return false; }
void FontPreload::Finish() {}

// Qt's runtime folder on Windows is the user's local application data, which exists.
void KeepRuntimeFolderAway() {}

bool AddressSpaceLimited() { return MemoryLimited(); }

// The foreground process may pass the foreground on, which Qt's activation already does.
void ActivateOverOwnWindow(QWindow*) {}

void KeepSettingsAway() {
  // Settings in files go to a folder that can never exist: one inside the executable file. Qt's
  // native settings are the registry, which no path moves. Qt's colour dialog writes its custom
  // colours there when a colour dialog is destroyed; the toolkit keeps its one colour dialog for
  // the whole process, so that write never comes.
  const QString nowhere = QCoreApplication::applicationFilePath() + QStringLiteral("/no-settings");
  for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
    QSettings::setPath(QSettings::IniFormat, scope, nowhere);
  // Qt also reads those custom colours, once, and its reading opens the user's key for them read
  // and write, creating it where it is missing. So they are read here, at once, and the empty keys
  // that the reading made are deleted again: the registry is left as it was.
  static bool read = false;
  if (read) return;
  read = true;
  static const wchar_t* const kKeys[] = {L"Software\\QtProject\\OrganizationDefaults",
                                         L"Software\\QtProject"};  // the deepest first
  bool existed[std::size(kKeys)];
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    HKEY key = nullptr;
    existed[i] = RegOpenKeyExW(HKEY_CURRENT_USER, kKeys[i], 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (key) RegCloseKey(key);
  }
  QColorDialog::customColor(0);
  // RegDeleteKeyW deletes no key that has subkeys: a key that something else filled stays.
  for (size_t i = 0; i < std::size(kKeys); ++i)
    if (!existed[i]) RegDeleteKeyW(HKEY_CURRENT_USER, kKeys[i]);
}

QString InstalledFamily(const QString& named) {
  // Windows has the designed faces, but "MS Sans Serif" only as a bitmap font in a few sizes:
  // its TrueType successor draws every size. Wine has fewer faces than Windows: there, as on
  // Linux, the metric-compatible ones that are installed.
  static const struct {
    QLatin1StringView named, successor, compatible;
  } kFaces[] = {
      {QLatin1StringView("MS Sans Serif"), QLatin1StringView("Microsoft Sans Serif"),
       QLatin1StringView("Liberation Sans")},
      {QLatin1StringView("Tahoma"), QLatin1StringView("Tahoma"),
       QLatin1StringView("Liberation Sans")},
      {QLatin1StringView("Arial"), QLatin1StringView("Arial"),
       QLatin1StringView("Liberation Sans")},
      {QLatin1StringView("Times New Roman"), QLatin1StringView("Times New Roman"),
       QLatin1StringView("Liberation Serif")},
  };
  for (const auto& face : kFaces) {
    if (named.compare(face.named, Qt::CaseInsensitive) != 0) continue;
    if (QFontDatabase::hasFamily(face.successor)) return face.successor;
    if (QFontDatabase::hasFamily(face.compatible)) return face.compatible;
    return face.successor;  // the system's own fallback then
  }
  return named;
}

bool MemoryAvailable(qint64 bytes) {
  if (bytes <= 0) return true;
  if (quint64(bytes) > quint64(SIZE_MAX)) return false;
  // Reserved and committed, never touched: the commit is what a job object's limit and the
  // system's commit limit count, the reservation what the address space has.
  void* probe = VirtualAlloc(nullptr, SIZE_T(bytes), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!probe) return false;
  VirtualFree(probe, 0, MEM_RELEASE);
  return true;
}

QMargins FrameEstimate() {
  // Windows frames a window as Qt creates it, and Qt knows that frame before the window is shown.
  return QMargins();
}

// Qt itself gives a full-screen window the screen's geometry on Windows.
bool SystemSizesFullScreen() { return false; }

// Windows draws the title bar, and cuts a long title itself.
bool ProgramDrawsTitleBars() { return false; }
int TitleBarWidth(const QString&) { return 0; }
int TitleBarEdges() { return 0; }

// Windows marks a key press as a repeat by the key's state before it, which a key typed again has
// released.
int KeyRepeatDelayMs() { return 0; }

// Windows hands the clipboard over without asking its owner each time.
bool ClipboardAnswers(bool) { return true; }

void HoldKeysUntilFocused(QWindow*) {}
void TakeKeysOneByOne(QWindow*) {}

// Windows has one title, in UTF-16.
void KeepLegacyTitlesRight() {}

namespace {
// Qt's Windows style (windowsvista, Qt 6.4.2 and 6.8.2) draws a tooltip as the visual style's
// tooltip, white, its text in the theme's colour (a light grey under Wine's theme, 2.4:1), over
// the palette's; and a group box's frame as the theme's bitmap, whose bottom row is lost at a
// display scale of 125 %. Those two drawn as the designed look; all else as the style's.
class DesignedParts : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == PE_PanelTipLabel) {
      Frame(painter, option->rect, option->palette.toolTipText().color(),
            option->palette.toolTipBase());
    } else if (element == PE_FrameGroupBox && frame &&
               !(frame->features & QStyleOptionFrame::Flat)) {
      Frame(painter, option->rect, option->palette.mid().color(), Qt::NoBrush);
    } else {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
  }

  void polish(QWidget* widget) override {
    QProxyStyle::polish(widget);
    // The style gives a tooltip the theme's text colour when it is polished: the palette's again.
    if (widget->inherits("QTipLabel")) {
      QPalette palette = widget->palette();
      for (auto role : {QPalette::ToolTipBase, QPalette::ToolTipText})
        palette.setColor(role, QApplication::palette().color(role));
      widget->setPalette(palette);
    }
  }
  using QProxyStyle::polish;

 private:
  // A frame one device pixel wide (a cosmetic pen) inside `rect`, whole at any scale.
  static void Frame(QPainter* painter, const QRect& rect, const QColor& line, const QBrush& fill) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(line, 0));
    painter->setBrush(fill);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }
};
}  // namespace

void KeepDesignedParts() { QApplication::setStyle(new DesignedParts); }

int LatinKeyAtPlace(const QKeyEvent& event) {
  // The keyboard's scan codes (set 1), which name a key's place whatever the layout.
  return LatinKeyAtKernelCode(event.nativeScanCode());
}

// The installer's mark: a mutex in the global namespace, seen from every session (an all-users
// install on a machine where another user runs a program). Where another user's program made it
// first, theirs marks it.
void MarkRunning() {
  static const HANDLE mark = CreateMutexW(nullptr, FALSE, L"Global\\vote-moodscreen-running");
  (void)mark;
}

void ReportStartProblem(const char* program, const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  const QString text = QString::fromUtf8(line.c_str());
  const QString title = QString::fromUtf8(program);
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()),
              reinterpret_cast<const wchar_t*>(title.utf16()),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// A thread's stack is what it asks for on Windows, whatever the process's own.
void GiveThreadsRoom() {}

namespace {
struct Gate {
  HANDLE open = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ~Gate() {
    if (open) CloseHandle(open);
  }
};
DWORD WINAPI WaitAtGate(void* gate) {
  WaitForSingleObject(static_cast<Gate*>(gate)->open, INFINITE);
  return 0;
}
}  // namespace

bool ThreadsCanStart(int count, qint64 stackBytes) {
  Gate gate;
  if (!gate.open) return false;
  std::vector<HANDLE> threads;
  bool all = true;
  for (int i = 0; i < count && all; ++i) {
    HANDLE thread = CreateThread(nullptr, SIZE_T(std::max<qint64>(stackBytes, 0)), &WaitAtGate,
                                 &gate, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread)
      threads.push_back(thread);
    else
      all = false;
  }
  SetEvent(gate.open);
  for (HANDLE thread : threads) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  return all;
}

// Windows' heap has no arena for each thread to reserve address space.
void KeepThreadsSmall() {}

// A desktop program has no console whose Ctrl+C or Ctrl+Break could reach it, even when started
// from one: Windows' requests to end it (closing its windows, logging off, shutting down) come to
// its windows as messages that Qt answers itself. The object only stands for the answer.
std::unique_ptr<QObject> AnswerEndSignals(std::function<void()>) {
  return std::make_unique<QObject>();
}

namespace {
// The system's idle timer leaves the display on while the main thread says it is needed; the
// state is the thread's own, so every hold is made and ended on the main thread.
class DisplayAwake : public QObject {
 public:
  DisplayAwake() {
    if (holds_++ == 0) SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
  }
  ~DisplayAwake() override {
    if (--holds_ == 0) SetThreadExecutionState(ES_CONTINUOUS);
  }

 private:
  static inline int holds_ = 0;
};
}  // namespace

std::unique_ptr<QObject> KeepDisplayAwake() { return std::make_unique<DisplayAwake>(); }

}  // namespace platform
