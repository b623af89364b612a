// The display kept awake through the desktop's interfaces on the session bus.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "platform.h"
#include "x11/x11.h"

namespace platform {

namespace {
// The desktop's own interfaces on the session bus, in the order asked: the desktop portal's
// Inhibit (its handle's Close releases it), then org.freedesktop.ScreenSaver (UnInhibit with its
// cookie). Where neither answers, or there is no bus, the X server's screen-saver extension
// suspends the saver for this client; the server's DPMS timeouts run on the same timer, so the
// display is not powered off either, and the server ends the suspension itself should the
// program end without it. On Wayland without a bus nothing is there to ask.
//
// The bus is the one Qt's screen-reader bridge already connected to at start, after the start-up
// kept it from launching one and from waiting on one that does not answer. Every call is
// asynchronous with a short timeout, and never starts a service that is not running.
constexpr int kBusTimeoutMs = 1000;
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
constexpr quint32 kPortalIdle = 8;

struct AwakeState {
  bool wanted = true;
  QString portalHandle;
  std::optional<quint32> saverCookie;
  bool xSuspended = false;
};

QDBusMessage BusCall(const QString& service, const QString& path, const QString& interface,
                     const QString& method) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
  message.setAutoStartService(false);
  return message;
}

void SuspendXSaver(AwakeState& state, bool suspend) {
  if (state.xSuspended == suspend) return;
  if (x11::SuspendScreenSaver(suspend)) state.xSuspended = suspend;
}

// Hands `call`'s answer to `answered` on the main thread, with the state kept alive until then.
void OnAnswer(const QDBusPendingCall& call, std::function<void(const QDBusMessage&)> answered) {
  auto* watcher = new QDBusPendingCallWatcher(call, QCoreApplication::instance());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [answered = std::move(answered)](QDBusPendingCallWatcher* done) {
                     answered(done->reply());
                     done->deleteLater();
                   });
}

void AskSaver(const std::shared_ptr<AwakeState>& state, QDBusConnection bus) {
  QDBusMessage call = BusCall(kSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
                              kSaverService, QStringLiteral("Inhibit"));
  call << QCoreApplication::applicationName() << QStringLiteral("Результаты на экране");
  OnAnswer(bus.asyncCall(call, kBusTimeoutMs), [state, bus](const QDBusMessage& reply) {
    const bool held = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
                      reply.arguments().front().canConvert<quint32>();
    if (!held) {
      if (state->wanted) SuspendXSaver(*state, true);
      return;
    }
    const quint32 cookie = reply.arguments().front().toUInt();
    if (state->wanted) {
      state->saverCookie = cookie;
      return;
    }
    QDBusMessage release = BusCall(kSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                   kSaverService, QStringLiteral("UnInhibit"));
    release << cookie;
    QDBusConnection(bus).asyncCall(release, kBusTimeoutMs);
  });
}

void AskPortal(const std::shared_ptr<AwakeState>& state, QDBusConnection bus) {
  QDBusMessage call =
      BusCall(kPortalService, QStringLiteral("/org/freedesktop/portal/desktop"),
              QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
  call << QString() << kPortalIdle
       << QVariantMap{{QStringLiteral("reason"), QStringLiteral("Результаты на экране")}};
  OnAnswer(bus.asyncCall(call, kBusTimeoutMs), [state, bus](const QDBusMessage& reply) {
    const bool held = reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
                      reply.arguments().front().canConvert<QDBusObjectPath>();
    if (!held) {
      if (state->wanted) AskSaver(state, bus);
      return;
    }
    const QString handle = reply.arguments().front().value<QDBusObjectPath>().path();
    if (state->wanted) {
      state->portalHandle = handle;
      return;
    }
    QDBusConnection(bus).asyncCall(BusCall(kPortalService, handle,
                                           QStringLiteral("org.freedesktop.portal.Request"),
                                           QStringLiteral("Close")),
                                   kBusTimeoutMs);
  });
}

class DisplayAwake : public QObject {
 public:
  DisplayAwake() : state_(std::make_shared<AwakeState>()) {
    if (bus_.isConnected())
      AskPortal(state_, bus_);
    else
      SuspendXSaver(*state_, true);
  }
  ~DisplayAwake() override {
    state_->wanted = false;
    if (!state_->portalHandle.isEmpty())
      bus_.asyncCall(BusCall(kPortalService, state_->portalHandle,
                             QStringLiteral("org.freedesktop.portal.Request"),
                             QStringLiteral("Close")),
                     kBusTimeoutMs);
    if (state_->saverCookie) {
      QDBusMessage release = BusCall(kSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                     kSaverService, QStringLiteral("UnInhibit"));
      release << *state_->saverCookie;
      bus_.asyncCall(release, kBusTimeoutMs);
    }
    SuspendXSaver(*state_, false);
  }

 private:
  std::shared_ptr<AwakeState> state_;
  QDBusConnection bus_ = QDBusConnection::sessionBus();
};
}  // namespace

std::unique_ptr<QObject> KeepDisplayAwake() { return std::make_unique<DisplayAwake>(); }

}  // namespace platform
