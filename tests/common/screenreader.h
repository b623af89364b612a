#pragma once
// Listens as a screen reader does. Qt passes accessibility events on only while one is active,
// and the offscreen platform has none; the listener switches Qt's accessibility on the way Qt's
// own tests do and hears every event until it goes.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QList>
#include <QStringList>
#include <QWidget>

struct Heard {
  QAccessible::Event type;
  QObject* object;
  int child;
  QString name;  // what the announced object or cell said at that moment
};

class ScreenReader {
 public:
  ScreenReader() {
    Heard_().clear();
    QAccessible::installUpdateHandler(&ScreenReader::Listen);
    if (QPlatformAccessibility* platform = Platform()) platform->setActive(true);
  }
  ~ScreenReader() {
    if (QPlatformAccessibility* platform = Platform()) platform->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
  }
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  void Clear() { Heard_().clear(); }
  // Events of one kind about `object` (or about anything, for null), in order.
  QList<Heard> Of(QAccessible::Event type, const QObject* object = nullptr) const {
    QList<Heard> found;
    for (const Heard& h : Heard_())
      if (h.type == type && (!object || h.object == object)) found << h;
    return found;
  }

 private:
  static QPlatformAccessibility* Platform() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
  }
  static QList<Heard>& Heard_() {
    static QList<Heard> heard;
    return heard;
  }
  static void Listen(QAccessibleEvent* event) {
    QString name;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
      name = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
    else
#endif
        if (QAccessibleInterface* face = event->accessibleInterface())
      name = face->text(QAccessible::Name);
    Heard_() << Heard{event->type(), event->object(), event->child(), name};
  }
};

// What a screen reader was told as announcements, in order, and by which window: on Qt 6.8
// announcement events, on Qt 6.4 notifications that showed.
struct Announcement {
  QWidget* window;
  QString text;
};
inline QList<Announcement> Announcements(const ScreenReader& reader) {
  QList<Announcement> said;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  for (const Heard& h : reader.Of(QAccessible::Announcement))
    if (auto* window = qobject_cast<QWidget*>(h.object)) said << Announcement{window, h.name};
#else
  for (const Heard& h : reader.Of(QAccessible::ObjectShow)) {
    auto* widget = qobject_cast<QWidget*>(h.object);
    QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (face && face->role() == QAccessible::Notification)
      said << Announcement{widget->window(), h.name};
  }
#endif
  return said;
}
inline QStringList Announced(const ScreenReader& reader) {
  QStringList said;
  for (const Announcement& a : Announcements(reader)) said << a.text;
  return said;
}
