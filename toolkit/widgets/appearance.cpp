#include "appearance.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPalette>
#include <QToolTip>
#include <QTranslator>

#include "graphics.h"
#include "platform.h"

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
  // The tooltips' own palette, which Qt takes from the platform's theme (Windows' is white).
  QToolTip::setPalette(palette);
}

void SpeakRussianInQtDialogs() {
  static QTranslator* translator = nullptr;
  if (translator) return;
  translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_ru"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
}

void MapDesignedFonts() {
  for (const char* named : {"Arial", "MS Sans Serif", "Tahoma", "Times New Roman"}) {
    const QString family = QString::fromLatin1(named);
    const QString installed = platform::InstalledFamily(family);
    if (installed != family) QFont::insertSubstitution(family, installed);
  }
  QApplication::setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
}
