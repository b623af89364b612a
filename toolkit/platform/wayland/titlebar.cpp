// The title bar Qt draws itself on Wayland.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

#include "platform.h"

namespace platform {

bool ProgramDrawsTitleBars() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {
// Whether Qt's Wayland platform frames windows with its adwaita title-bar plugin rather than
// bradient. Qt 6.8.2 (QWaylandWindow::createDecoration) takes the plugin QT_WAYLAND_DECORATION
// names where one has that key; else, on GNOME (a name of XDG_CURRENT_DESKTOP, which it compares
// in capitals, or the session's older variables), "adwaita" or "gnome"; else the first other one.
// Qt 6.4.2 ships bradient only and picks the first plugin.
bool AdwaitaTitleBar() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  static const bool adwaita = [] {
    QStringList keys;
    for (const QString& folder : QCoreApplication::libraryPaths()) {
      const QDir plugins(folder + QLatin1String("/wayland-decoration-client"));
      for (const QString& file : plugins.entryList(QDir::Files)) {
        const QJsonArray named = QPluginLoader(plugins.filePath(file))
                                     .metaData()
                                     .value(QLatin1String("MetaData"))
                                     .toObject()
                                     .value(QLatin1String("Keys"))
                                     .toArray();
        for (const QJsonValue& key : named) keys << key.toString();
      }
    }
    const auto ours = [](const QString& key) {
      return key == QLatin1String("adwaita") || key == QLatin1String("gnome");
    };
    const QString asked = qEnvironmentVariable("QT_WAYLAND_DECORATION");
    if (!asked.isEmpty() && keys.contains(asked)) return ours(asked);
    QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toUpper();
    if (desktop.isEmpty() && qEnvironmentVariableIsEmpty("KDE_FULL_SESSION") &&
        (!qEnvironmentVariableIsEmpty("GNOME_DESKTOP_SESSION_ID") ||
         qgetenv("DESKTOP_SESSION") == "gnome"))
      desktop = "GNOME";
    return desktop.split(':').contains("GNOME") && std::any_of(keys.begin(), keys.end(), ours);
  }();
  return adwaita;
#else
  return false;
#endif
}

// The title's width in `font`, bold, as the desktop's title-bar font may make it.
int BoldWidth(QFont font, const QString& title) {
  font.setBold(true);
  return int(std::ceil(QFontMetricsF(font).horizontalAdvance(title)));
}
}  // namespace

int TitleBarWidth(const QString& title) {
  if (!ProgramDrawsTitleBars()) return 0;
  const int slack = 8;
  if (AdwaitaTitleBar()) {
    // Adwaita's (qwaylandadwaitadecoration.cpp, paint and buttonRect): around the window a
    // 1-pixel border and a 10-pixel shadow; the title centred across the whole surface but from
    // 11 pixels in, so 11 right of its middle, and shown only up to 8 pixels before the
    // buttons; up to three buttons of 24 pixels, 12 apart, 10 + 108 pixels from the surface's
    // right edge (as the desktop's layout has them; on the left they leave more room). Its face
    // is the theme's title-bar font where the theme has one, else Cantarell 10 pt, bold when
    // the desktop's is: the wider of the two, bold, is taken.
    const int text = std::max(BoldWidth(QFontDatabase::systemFont(QFontDatabase::TitleFont), title),
                              BoldWidth(QFont(QStringLiteral("Cantarell"), 10), title));
    const int surface = text + 2 * (11 + 10 + 108 + 8);
    return surface - 2 * (10 + 1) + slack;
  }
  // Bradient's: the title centred at 14 pixels in the program's face, shown only between the
  // window icon on the left and the three buttons on the right (77 pixels with their spacing,
  // the wider side, so both sides keep that much), plus the frame's 3-pixel edges.
  QFont font = QGuiApplication::font();
  font.setPixelSize(14);
  const int side = 77, edges = 6;
  return QFontMetrics(font).horizontalAdvance(title) + 2 * side - edges + slack;
}

int TitleBarEdges() {
  if (!ProgramDrawsTitleBars()) return 0;
  return AdwaitaTitleBar() ? 2 * (10 + 1) : 6;
}

}  // namespace platform
