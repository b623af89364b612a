#!/usr/bin/env bash
# Starts the built tally console under a bare Xvfb (no window manager) and runs a vote from the
# keyboard: three presses of "2" make the orange "Да" bar grow, Ctrl+Z takes one back, F11 shows
# the chart on the whole screen and Esc brings the window back where it was.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x 1024x768
e2e_run "$build/vote/vote"
window=$(e2e_wait_window 'Голосование')
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT of the client area
before_geometry="$X $Y $WIDTH $HEIGHT"
# Orange pixels (the "Да" bar and its legend box) are counted inside the chart.
chart_area="${WIDTH}x$((HEIGHT - 110))+${X}+${Y}"

e2e_wait_drawn "$E2E_TMP/before.png"
before=$(e2e_count_colour "$E2E_TMP/before.png" "$chart_area" "rgb(255,128,0)")
cp "$E2E_TMP/before.png" "$E2E_TMP/three.png"
xdotool key 2 KP_2 2
e2e_wait_change "$E2E_TMP/three.png"
three=$(e2e_count_colour "$E2E_TMP/three.png" "$chart_area" "rgb(255,128,0)")
cp "$E2E_TMP/three.png" "$E2E_TMP/two.png"
xdotool key ctrl+z
e2e_wait_change "$E2E_TMP/two.png" || true  # a Ctrl+Z that changes nothing fails below
two=$(e2e_count_colour "$E2E_TMP/two.png" "$chart_area" "rgb(255,128,0)")
echo "orange pixels: before $before, after three votes $three, after one taken back $two"
fail=0
if [ "$three" -le $((before + 2000)) ]; then echo "FAIL: the bar did not grow"; fail=1; fi
# The axis follows the largest count, so the bar stays as tall after the vote is taken back: the
# change shows in its mark and the axis instead.
if [ "$two" -le $((before + 2000)) ]; then echo "FAIL: the bar went away"; fail=1; fi
changed=$(compare -metric AE -crop "$chart_area" "$E2E_TMP/three.png" "$E2E_TMP/two.png" null: 2>&1 \
  || true)
if [ "${changed%% *}" = "0" ]; then echo "FAIL: Ctrl+Z changed nothing"; fail=1; fi

at() {  # "X Y WIDTH HEIGHT": whether the window is there
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$X $Y $WIDTH $HEIGHT" = "$1" ]
}
xdotool key F11
e2e_wait_until 5 at "0 0 1024 768" || true  # checked below
e2e_wait_drawn "$E2E_TMP/presentation.png"
echo "presentation: $X $Y $WIDTH $HEIGHT"
if [ "$X $Y $WIDTH $HEIGHT" != "0 0 1024 768" ]; then
  echo "FAIL: the presentation does not cover the screen"; fail=1
fi
# The answer panel is gone: the bar reaches below where the panel was.
low=$(e2e_count_colour "$E2E_TMP/presentation.png" "1024x100+0+660" "rgb(255,128,0)")
if [ "$low" -le 1000 ]; then echo "FAIL: the chart does not reach the bottom ($low)"; fail=1; fi

xdotool key Escape
e2e_wait_until 5 at "$before_geometry" || true  # checked below
e2e_wait_drawn "$E2E_TMP/after.png"
echo "back: $X $Y $WIDTH $HEIGHT (was $before_geometry)"
if [ "$X $Y $WIDTH $HEIGHT" != "$before_geometry" ]; then
  echo "FAIL: the window did not come back to its place"; fail=1
fi
if [ -n "${E2E_SHOTS:-}" ]; then
  cp "$E2E_TMP/before.png" "$E2E_TMP/three.png" "$E2E_TMP/two.png" "$E2E_TMP/presentation.png" \
    "$E2E_TMP/after.png" "$E2E_SHOTS/"
fi
[ "$fail" -eq 0 ] || exit 1
echo "PASS"
