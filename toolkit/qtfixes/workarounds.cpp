/*
 * Keeps the switched-off work-arounds as a bit mask, one bit for each enumerator. The
 * environment's list is parsed into the mask at first use, and WorkaroundOn then tests one bit of
 * it. ReadWorkaroundSwitches replaces the whole mask.
 */
#include "workarounds.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <iterator>

namespace {
struct Named {
  Workaround workaround;
  const char* name;
};
// A work-around missing from this table could not be switched off, since names are matched against
// it alone.
constexpr Named kNames[] = {
    {Workaround::DisplayCheck, "display-check"},
    {Workaround::BusGuard, "bus-guard"},
    {Workaround::FontPreload, "font-preload"},
    {Workaround::ThreadsUnderLimit, "threads-under-limit"},
    {Workaround::PointerHold, "pointer-hold"},
    {Workaround::BufferGuard, "buffer-guard"},
    {Workaround::FrameEstimate, "frame-estimate"},
    {Workaround::RuntimeFolder, "runtime-folder"},
    {Workaround::DirectPaint, "direct-paint"},
    {Workaround::ConversionStrips, "conversion-strips"},
    {Workaround::ColourLayoutGuard, "colour-layout-guard"},
    {Workaround::KeyRepeat, "key-repeat"},
    {Workaround::KeysByPlace, "keys-by-place"},
    {Workaround::HeldPressKept, "button-focus-out"},
    {Workaround::OwnWindowActivation, "own-window-activation"},
    {Workaround::TitleFit, "title-fit"},
    {Workaround::MaximiseUndo, "maximise-undo"},
    {Workaround::MinimiseRestore, "minimise-restore"},
    {Workaround::PaintThreads, "paint-threads"},
    {Workaround::StartRoom, "start-room"},
    {Workaround::ScaleCheck, "scale-check"},
    {Workaround::LegacyTitles, "legacy-titles"},
    {Workaround::PasteGuard, "paste-guard"},
    {Workaround::DesignedParts, "designed-parts"},
};

// The enumerator's position is its bit: PointerHold, at 4, gives 16. The mask has room for 32
// enumerators where unsigned is 32 bits.
unsigned Bit(Workaround workaround) { return 1u << static_cast<unsigned>(workaround); }

unsigned SwitchedOff() {
  unsigned off = 0;
  // Unset, the variable gives an empty list that matches no name, so everything stays on. Blanks
  // around a name are dropped, but its case must match.
  const QByteArray list = qgetenv("VOTETOOLS_QT_WORKAROUNDS_OFF");
  for (const QByteArray& item : list.split(','))
    for (const Named& named : kNames)
      if (item.trimmed() == named.name) off |= Bit(named.workaround);
  return off;
}

// Read once, before any thread of the programs' own runs; read by any thread after.
std::atomic<unsigned>& Off() {
  static std::atomic<unsigned> off{SwitchedOff()};
  return off;
}
}  // namespace

bool WorkaroundOn(Workaround workaround) { return (Off().load() & Bit(workaround)) == 0; }

void ReadWorkaroundSwitches() { Off().store(SwitchedOff()); }
