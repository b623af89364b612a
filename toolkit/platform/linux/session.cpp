// What the session leaves to the programs: its runtime folder, settings, the start's report.
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QSettings>
#include <cstdio>
#include <string>

#include "platform.h"

namespace platform {

// Nothing installs the programs while they run on Linux but the package manager, which replaces
// files whole.
void MarkRunning() {}

void ReportStartProblem(const char*, const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

namespace {
// A file, so that nothing can be made inside it (a path that does not exist would not do: Qt
// takes the temporary folder as its canonical path, which is then empty, and would make
// /runtime-USER at the root).
constexpr char kNoRuntime[] = "/dev/null";
QtMessageHandler runtimeWarningsNext = nullptr;

void DropRuntimeWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Qt's errno warnings come as critical messages.
  if ((type == QtWarningMsg || type == QtCriticalMsg) &&
      text.contains(QLatin1String("QStandardPaths: ")) &&
      text.contains(QLatin1String("'") + QLatin1String(kNoRuntime) + QLatin1Char('/')))
    return;
  if (runtimeWarningsNext) runtimeWarningsNext(type, context, text);
}
}  // namespace

void KeepRuntimeFolderAway() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  // The session's folder, made by the login manager, where only the variable was lost (su).
  const QByteArray own = "/run/user/" + QByteArray::number(geteuid());
  struct stat folder {};
  if (lstat(own.constData(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
      folder.st_uid == geteuid() && (folder.st_mode & 07777) == 0700) {
    qputenv("XDG_RUNTIME_DIR", own);
    return;
  }
  // Qt then makes TMPDIR/runtime-USER (qstandardpaths_unix.cpp, RuntimeLocation), on either Qt.
  // The programs write no temporary file, so the temporary folder can be a file: Qt's making
  // fails, its lookup answers no folder, and nothing is made.
  qputenv("TMPDIR", kNoRuntime);
  runtimeWarningsNext = qInstallMessageHandler(DropRuntimeWarnings);
}

void KeepSettingsAway() {
  // A folder that can never exist.
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
      QSettings::setPath(format, scope, QStringLiteral("/proc/self/no-settings"));
}

}  // namespace platform
