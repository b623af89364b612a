#!/usr/bin/env bash
# A digit held down counts one vote at any repeat delay the display server has, the shortest a
# desktop offers among them: the screen stays still while the key repeats, and one Ctrl+Z brings
# back the screen as it was before the key. A digit typed again fast still counts each time
# (vote_key_burst). Arguments: the build folder, then "wayland" for the program on native
# Wayland (under weston, which repeats the keys it gets from xdotool by its own delay).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
platform=${2:-x11}
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log"; exit 1; }
if [ "$platform" = wayland ]; then why=$(e2e_have_wayland) || { echo "SKIP: $why"; exit 77; }; fi
command -v xset >/dev/null || fail "xset is not installed (scripts/setup test installs it)"
e2e_start_x 1024x768
# delay (ms) and rate (per second) of the repeats
if [ "$platform" = wayland ]; then
  rates=("90 50")
  e2e_start_weston '[keyboard]' 'repeat-delay=90' 'repeat-rate=50'
  WAYLAND_DEBUG=client e2e_run_wayland "$build/vote/vote"
  e2e_wait_wayland_focus '^Голосование' || fail "the tally window did not take the keyboard"
else
  rates=("90 50" "20 50" "500 30")
  e2e_run "$build/vote/vote"
  window=$(e2e_wait_window 'Голосование')
  e2e_wait_focus "$window" || fail "the tally window did not take the keyboard"
fi
e2e_wait_drawn "$E2E_TMP/before.png"
same_as_before() { ! e2e_differ "$E2E_TMP/before.png" "$E2E_TMP/screen.png"; }
for rate in "${rates[@]}"; do
  [ "$platform" = wayland ] || xset r rate $rate
  cp "$E2E_TMP/before.png" "$E2E_TMP/screen.png"
  xdotool keydown 2
  # Held while the screen is shot until three looks alike, each a tenth of a second apart: longer
  # than the repeat delays, so repeats come meanwhile, and each counted would change the chart.
  e2e_wait_change "$E2E_TMP/screen.png" || { xdotool keyup 2; fail "the held key counted nothing"; }
  e2e_wait_drawn "$E2E_TMP/held.png" \
    || { xdotool keyup 2; fail "repeat delay ${rate% *} ms: the held key kept counting"; }
  xdotool keyup 2
  cp "$E2E_TMP/held.png" "$E2E_TMP/screen.png"
  xdotool key ctrl+z
  e2e_wait_change "$E2E_TMP/screen.png" || fail "repeat delay ${rate% *} ms: Ctrl+Z changed nothing"
  same_as_before || fail "repeat delay ${rate% *} ms: the held key counted more than once"
  echo "repeat delay ${rate% *} ms: one vote, taken back by one Ctrl+Z"
done
echo "PASS"
