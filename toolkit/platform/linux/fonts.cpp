// Fonts through fontconfig: loaded ahead on a thread, and the faces Debian installs.
#include <fontconfig/fontconfig.h>

#include <QByteArray>
#include <QGuiApplication>
#include <clocale>
#include <optional>
#include <system_error>
#include <thread>

#include "platform.h"
#include "posix/posix.h"
#include "x11/x11.h"

namespace platform {

// Qt's application object takes the launcher's startup id out of the environment as it connects
// to X11 (and GTK, under its platform theme, does the same), while the loader's fontconfig reads
// the environment: a data race. So the launcher's variables are taken out before the thread
// starts, and handed on once the application object exists: on X11 the startup id goes where Qt's
// connection would have taken it, onto the first window shown (StartupIdHandOff), otherwise back
// into the environment, where Qt's Wayland platform reads the activation token when it first
// activates a window.
struct FontPreload::State {
  std::thread thread;
  std::optional<QByteArray> startupId, activationToken;
  bool finished = false;
};

namespace {
std::optional<QByteArray> TakeOut(const char* name) {
  if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
  QByteArray value = qgetenv(name);
  qunsetenv(name);
  return value;
}
}  // namespace

FontPreload::FontPreload(bool spareThreadKnown) : state_(std::make_unique<State>()) {
  // Only with a thread to spare beside the ones Qt cannot do without.
  if (!ThreadsAffordable() ||
      (!spareThreadKnown && !ThreadsCanStart(kThreadsQtNeeds + 1, kThreadStack)))
    return;
  // The locale that the application object sets, set first: fontconfig reads numbers in it, and
  // it must not change under the loader. Qt would switch a locale that is not UTF-8 to one that
  // is; there fontconfig is left to the font database.
  std::setlocale(LC_ALL, "");
  if (!posix::LocaleIsUtf8()) return;
  state_->startupId = TakeOut("DESKTOP_STARTUP_ID");
  state_->activationToken = TakeOut("XDG_ACTIVATION_TOKEN");
  try {
    state_->thread = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread to be had: the font database loads fontconfig itself, as without the loader.
  }
}

FontPreload::~FontPreload() { Finish(); }

bool FontPreload::Started() const { return state_->thread.joinable() || state_->finished; }

void FontPreload::Finish() {
  if (state_->thread.joinable()) {
    state_->thread.join();
    state_->finished = true;
  }
  if (state_->activationToken) qputenv("XDG_ACTIVATION_TOKEN", *state_->activationToken);
  if (state_->startupId) {
    if (xcb_connection_t* connection = x11::Connection())
      x11::HandOnStartupId(connection, *state_->startupId);
    else
      qputenv("DESKTOP_STARTUP_ID", *state_->startupId);
  }
  state_->activationToken.reset();
  state_->startupId.reset();
}

QString InstalledFamily(const QString& named) {
  // The metric-compatible families Debian ships, asked for directly: the same faces, so the same
  // pixels, whatever fontconfig's substitutions.
  static const struct {
    QLatin1StringView named, installed;
  } kFaces[] = {
      {QLatin1StringView("MS Sans Serif"), QLatin1StringView("Liberation Sans")},
      {QLatin1StringView("Tahoma"), QLatin1StringView("Liberation Sans")},
      {QLatin1StringView("Arial"), QLatin1StringView("Liberation Sans")},
      {QLatin1StringView("Times New Roman"), QLatin1StringView("Liberation Serif")},
  };
  for (const auto& face : kFaces)
    if (named.compare(face.named, Qt::CaseInsensitive) == 0) return face.installed;
  return named;
}

}  // namespace platform
