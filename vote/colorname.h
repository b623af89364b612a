#pragma once
// The name of a bar colour in words, for a screen reader: the answer grid shows a colour as a
// swatch over its number, and the number alone says little to a listener.
#include <QString>

#include "graphics.h"

namespace vote {

// "красный", "тёмно-синий", "светло-серый"... for the colour drawn from the value.
QString ColorName(TColor color);

}  // namespace vote
