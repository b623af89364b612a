#pragma once
// Text and number conversions used by both programs. Functions without state; each is the same
// on every system but FormatFloatGrouped, which takes its separators from the system's locale.
#include <QString>
#include <cstdint>

// A number only for: leading spaces, one optional sign, then decimal digits within the 32-bit
// range or a hex prefix ($ x X 0x 0X) with digits fitting 32 bits; nothing after. Else `def`.
int StrToIntDef(const QString& text, int def);

// Removes every character of code 0x20 or lower from both ends.
QString Trim(const QString& text);

QString IntToStr(int value);

// Nearest integer, a tie going to the even neighbour; NaN gives 0 and values beyond the 32-bit
// range are clamped to it, so no conversion is ever undefined.
int RoundHalfEven(double value);

// Truncated toward zero and clamped to the 32-bit range; NaN gives 0.
int TruncToInt(double value);

// Adds one without overflowing: stops at the 32-bit maximum.
int SaturatingIncrement(int value);

// "#,##0.###": groups of three split by the system's thousands separator, up to three decimals,
// none for a whole number.
QString FormatFloatGrouped(double value);
