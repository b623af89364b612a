// The platform seam on Windows: memory through VirtualAlloc, a job object's limits in place of an
// address-space limit, console control events in place of signals; Qt's Windows platform reports
// a window's frame from the start, and the desktop is always there.
#include <windows.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QMetaObject>
#include <QSettings>
#include <atomic>

#include "platform.h"
#include "startup.h"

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

bool ThreadsAffordable() { return !MemoryLimited(); }

// Windows has no session bus for Qt to launch, and a desktop is always there to draw on.
bool PrepareStart(const char*) { return true; }

// Qt's Windows font database asks the system for the fonts as it needs them: there is no
// configuration to load ahead.
FontconfigLoader::FontconfigLoader() {}
void FontconfigLoader::Wait() {}

namespace platform {

void KeepSettingsAway() {
  // Settings in files go to a folder that can never exist: one inside the executable file. Qt's
  // native settings are the registry, which no path moves; Qt's colour dialog still writes its
  // custom colours to HKEY_CURRENT_USER\Software\QtProject when it closes.
  const QString nowhere = QCoreApplication::applicationFilePath() + QStringLiteral("/no-settings");
  for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
    QSettings::setPath(QSettings::IniFormat, scope, nowhere);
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

namespace {
// Ctrl+C and Ctrl+Break in the console the program was started from are Windows' requests to
// end it. The system calls the handler on a thread of its own; the request goes to the main
// thread through the message loop. Closing the console, logging off and shutting down come to
// the windows as messages that Qt answers itself.
class EndRequests : public QObject {
 public:
  explicit EndRequests(std::function<void()> end) : end_(std::move(end)) {
    current_.store(this);
    SetConsoleCtrlHandler(&EndRequests::Handler, TRUE);
  }
  ~EndRequests() override {
    SetConsoleCtrlHandler(&EndRequests::Handler, FALSE);
    current_.store(nullptr);
  }

 private:
  static BOOL WINAPI Handler(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
    EndRequests* requests = current_.load();
    if (!requests) return FALSE;
    QMetaObject::invokeMethod(
        requests, [requests] { requests->end_(); }, Qt::QueuedConnection);
    return TRUE;
  }

  static inline std::atomic<EndRequests*> current_{nullptr};
  std::function<void()> end_;
};
}  // namespace

std::unique_ptr<QObject> AnswerEndSignals(std::function<void()> end) {
  return std::make_unique<EndRequests>(std::move(end));
}

}  // namespace platform
