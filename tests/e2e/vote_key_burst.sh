#!/usr/bin/env bash
# Twenty presses of "2" sent through XTest as fast as they go (xdotool --delay 0, many within one
# millisecond, as a macro keypad types) count twenty votes: nineteen Ctrl+Z leave the "Да" bar
# standing, the twentieth takes it away.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log"; exit 1; }
e2e_start_x 1024x768
e2e_run "$build/vote/vote"
window=$(e2e_wait_window 'Голосование')
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
chart_area="${WIDTH}x$((HEIGHT - 110))+${X}+${Y}"
orange() { e2e_count_colour "$1" "$chart_area" "rgb(255,128,0)"; }
e2e_wait_drawn "$E2E_TMP/screen.png"
none=$(orange "$E2E_TMP/screen.png")

xdotool key --delay 0 $(printf '2 %.0s' $(seq 20))
e2e_wait_change "$E2E_TMP/screen.png" || fail "the burst counted nothing"
xdotool key --delay 20 $(printf 'ctrl+z %.0s' $(seq 19))
# The last take-back changes the chart only where its mark shows the count: wait until still.
e2e_wait_drawn "$E2E_TMP/nineteen.png"
left=$(orange "$E2E_TMP/nineteen.png")
xdotool key ctrl+z
e2e_wait_change "$E2E_TMP/nineteen.png" || true  # checked below
gone=$(orange "$E2E_TMP/nineteen.png")
echo "orange pixels: none $none, after 20 presses and 19 take-backs $left, after the 20th $gone"
[ "$left" -gt $((none + 2000)) ] || fail "fewer than twenty presses counted"
[ "$gone" -le $((none + 200)) ] || fail "more than twenty presses counted"
echo "PASS"
