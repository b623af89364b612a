#pragma once
// What changed on screen between two layouts of the same chart: the parts of the widget that a
// repaint must cover. It knows nothing of painting beyond where each part lies.
#include <QRegion>

#include "chartlayout.h"

// The whole widget when the frame of the chart moved (size, plot box, axis, title, fonts) or its
// look did (a colour);
// otherwise the bars, marks and legend that differ, where they were and where they are.
QRegion ChangedRegion(const ChartLayout& before, const ChartLayout& after);
