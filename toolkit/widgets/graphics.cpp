#include "graphics.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

#include "platform.h"

QColor ToQColor(TColor color) {
  const auto bits = static_cast<std::uint32_t>(color);
  return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) {
  return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

QColor BtnFaceColor() { return QApplication::palette().color(QPalette::Button); }
QColor WindowTextColor() { return QApplication::palette().color(QPalette::WindowText); }

int DrawablePointSize(int points) {
  // At 360 points (480 pixels) a line of text already fills half a large screen's height; past
  // that, glyphs only grow dearer to draw. 1 point is the smallest Qt draws.
  return std::clamp(points, 1, kMaxDrawnPoints);
}

QString InstalledFamily(const QString& family) { return platform::InstalledFamily(family); }

QFont PixelFont(const QString& family, int pixelHeight, bool bold, bool italic, bool underline) {
  QFont font(InstalledFamily(family));
  font.setPixelSize(std::max(1, pixelHeight));
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}

QFont WithPointSize(QFont font, int points) {
  font.setPointSize(DrawablePointSize(points));
  return font;
}

QString DrawableText(const QString& text) {
  if (text.size() <= kMaxDrawnChars) return text;
  qsizetype cut = kMaxDrawnChars - 1;
  if (text[cut - 1].isHighSurrogate()) --cut;  // never split a character in two
  return text.left(cut) + QChar(0x2026);
}
