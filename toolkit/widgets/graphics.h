#pragma once
// Colours and fonts as the windows describe them: 0x00BBGGRR colour values, heights in pixels,
// sizes in points. Knows nothing of controls.
#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clMoneyGreen = 0xC0DCC0;

// Red in the low byte. Only the low 24 bits count, so every 32-bit value draws as some colour.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// The desktop's face and text colours.
QColor BtnFaceColor();
QColor WindowTextColor();

// Typed font sizes pass through the model unchecked; this brings one into the range that can be
// drawn without stalling or exhausting memory.
constexpr int kMaxDrawnPoints = 360;
int DrawablePointSize(int points);

// Texts pass through the model whole; drawn, they are cut to this many characters (with an
// ellipsis), since no screen shows more on one line and laying out more would stall a repaint.
constexpr int kMaxDrawnChars = 1000;
QString DrawableText(const QString& text);
// What a one-line edit takes, typed or pasted: no more than can be drawn, so that a huge paste
// cannot make every later keystroke lay out and carry tens of thousands of characters.
constexpr int kMaxTypedChars = kMaxDrawnChars;

// The installed family that draws a family the windows name (platform::InstalledFamily). On
// Linux the named faces ("MS Sans Serif", "Tahoma", "Arial", "Times New Roman") are not
// installed; asking for them sends fontconfig through its fallback search at every new font, and
// that search ends in these same families. Other names pass through.
QString InstalledFamily(const QString& family);

// A font given by its character height in pixels, in the installed family for `family`.
QFont PixelFont(const QString& family, int pixelHeight, bool bold = false, bool italic = false,
                bool underline = false);
// The same font at `points`, brought into the drawable range.
QFont WithPointSize(QFont font, int points);
