/*
 * Turns a colour into Russian words by way of its hue, saturation and lightness. Greys are settled
 * first by lightness alone; the rest take a hue band's name, with a prefix when dark or light.
 */
#include "colorname.h"

namespace vote {

namespace {
// Hue bands in degrees, each up to (not including) its end.
struct HueName {
  int end;
  const char16_t* name;
};
constexpr HueName kHues[] = {
    {15, u"красный"},     {40, u"оранжевый"},  {70, u"жёлтый"},
    {165, u"зелёный"},    {200, u"голубой"},   {255, u"синий"},
    {290, u"фиолетовый"}, {345, u"пурпурный"}, {360, u"красный"},
};
}  // namespace

QString ColorName(TColor color) {
  int hue = 0, saturation = 0, lightness = 0;
  ToQColor(color).getHsl(&hue, &saturation, &lightness);
  // Must precede the hue lookup: Qt gives a colourless value the hue -1, which would fall into the
  // first band and be called red.
  if (saturation < 40 || lightness < 20 || lightness > 240) {
    if (lightness < 40) return QStringLiteral("чёрный");
    if (lightness < 100) return QStringLiteral("тёмно-серый");
    if (lightness < 170) return QStringLiteral("серый");
    if (lightness < 225) return QStringLiteral("светло-серый");
    return QStringLiteral("белый");
  }
  QString name;
  // The first end above the hue wins, so the bands must stay ascending: 40 is yellow, not orange.
  for (const HueName& band : kHues)
    if (hue < band.end) {
      name = QString::fromUtf16(band.name);
      break;
    }
  // A dark orange is what everyone calls brown.
  if (lightness < 90 && hue >= 15 && hue < 40) return QStringLiteral("коричневый");
  if (lightness < 90) return QStringLiteral("тёмно-") + name;
  if (lightness > 190) return QStringLiteral("светло-") + name;
  return name;
}

}  // namespace vote
