#!/usr/bin/env bash
# A digit held down counts one vote at any repeat delay the X server has, the shortest a desktop
# offers among them: the chart stays still while the key repeats, and one Ctrl+Z takes the "Да"
# bar away. A digit typed again fast still counts each time (vote_key_burst).
set -euo pipefail
source "$(dirname "$0")/../../scripts/e2e-lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log"; exit 1; }
command -v xset >/dev/null || fail "xset is not installed (scripts/setup test installs it)"
e2e_start_x 1024x768
e2e_run "$build/vote/vote"
window=$(e2e_wait_window 'Голосование')
e2e_wait_focus "$window" || fail "the tally window did not take the keyboard"
eval "$(xdotool getwindowgeometry --shell "$window")"
chart_area="${WIDTH}x$((HEIGHT - 110))+${X}+${Y}"
orange() { e2e_count_colour "$1" "$chart_area" "rgb(255,128,0)"; }
e2e_wait_drawn "$E2E_TMP/screen.png"
none=$(orange "$E2E_TMP/screen.png")
# delay (ms) rate (per second)
for rate in "90 50" "20 50" "500 30"; do
  xset r rate $rate
  xdotool keydown 2
  # Held while the screen is shot until three looks alike, each a tenth of a second apart: longer
  # than the repeat delays, so repeats come meanwhile, and each counted would change the chart.
  e2e_wait_change "$E2E_TMP/screen.png" || { xdotool keyup 2; fail "the held key counted nothing"; }
  e2e_wait_drawn "$E2E_TMP/held.png" || { xdotool keyup 2; fail "repeat delay ${rate% *} ms: the held key kept counting"; }
  xdotool keyup 2
  e2e_answers "$window" || fail "vote does not answer"
  e2e_wait_drawn "$E2E_TMP/screen.png"
  e2e_differ "$E2E_TMP/held.png" "$E2E_TMP/screen.png" && fail "repeat delay ${rate% *} ms: the release counted"
  xdotool key ctrl+z
  e2e_answers "$window" || fail "vote does not answer"
  e2e_wait_drawn "$E2E_TMP/screen.png"
  left=$(orange "$E2E_TMP/screen.png")
  echo "repeat delay ${rate% *} ms: orange pixels before $none, after one take-back $left"
  [ "$left" -le $((none + 200)) ] || fail "repeat delay ${rate% *} ms: the held key counted more than once"
done
echo "PASS"
