#!/usr/bin/env bash
# The tally console in a hall on native Wayland: weston with two outputs (screens), nested in
# Xvfb. F11 shows the presentation full screen on the output the tally window is not on, and the
# tally window stays as it is; votes typed show there at once; B blacks it out and "." shows it
# again; Esc ends it and the keyboard is the tally window's again. weston gives the keyboard to the
# new window and has no protocol for a program to hand it back: the presentation answers the
# console's keys meanwhile. (weston adds or removes no output while it runs: the plugs are tested
# on X11, in hall.sh.)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
why=$(e2e_have_wayland) || { echo "SKIP: $why"; exit 77; }
e2e_start_x 2048x768
E2E_WESTON_OUTPUTS=2 e2e_start_weston
WAYLAND_DEBUG=client e2e_run_wayland "$build/vote/vote"
e2e_wait_wayland_focus 'Голосование' || fail "the tally window did not take the keyboard"
e2e_wait_drawn "$E2E_TMP/before.png"

# weston's background (0x303030) shows around the tally window on its output, and all over the
# other one. (A few of the chart's and the title's pixels have its colour too.)
background() {  # FILE GEOMETRY
  convert "$1" -crop "$2" +repage -fuzz 1% -fill black +opaque "rgb(48,48,48)" -fill white \
    -opaque "rgb(48,48,48)" -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}
near() { [ "$1" -gt $(($2 - 1000)) ] && [ "$1" -lt $(($2 + 1000)) ]; }
halves=(1024x768+0+0 1024x768+1024+0)
if [ "$(background "$E2E_TMP/before.png" "${halves[0]}")" -lt \
  "$(background "$E2E_TMP/before.png" "${halves[1]}")" ]; then
  console=${halves[0]} projector=${halves[1]}
else
  console=${halves[1]} projector=${halves[0]}
fi
[ "$(background "$E2E_TMP/before.png" "$projector")" -eq $((1024 * 768)) ] \
  || fail "the tally window is on both outputs"
around=$(background "$E2E_TMP/before.png" "$console")
# The projector's output all covered by the presentation, not black, and the tally window where
# and as large as it was.
presented() {
  e2e_screenshot "$E2E_TMP/now.png"
  near "$(background "$E2E_TMP/now.png" "$projector")" 0 || return 1
  [ "$(convert "$E2E_TMP/now.png" -crop "$projector" +repage -colorspace gray \
    -format '%[fx:minima]' info:)" != 1 ] || return 1
  near "$(background "$E2E_TMP/now.png" "$console")" "$around"
}
black() {
  e2e_screenshot "$E2E_TMP/now.png"
  [ "$(convert "$E2E_TMP/now.png" -crop "$projector" +repage -colorspace gray -format '%[max]' \
    info:)" = 0 ]
}
orange() { e2e_screenshot "$E2E_TMP/now.png"; e2e_count_colour "$E2E_TMP/now.png" "$projector" "rgb(255,128,0)"; }
more_orange() { [ "$(orange)" -gt "$1" ]; }

xdotool key F11
e2e_wait_until 10 presented || fail "the presentation does not cover the other output, or the tally window changed"
echo "presentation on the other output; the tally window as it was"
before=$(orange)
xdotool key 2 2 2
e2e_wait_until 10 more_orange "$((before + 2000))" || fail "the votes did not show on the presentation"
xdotool key b
e2e_wait_until 10 black || fail "B did not black the presentation out"
xdotool key 2 period
e2e_wait_until 10 more_orange "$((before + 2000))" || fail "\".\" did not show the presentation again"
echo "votes shown at once, blacked out and shown again"
all_background() {
  e2e_screenshot "$E2E_TMP/now.png"
  near "$(background "$E2E_TMP/now.png" "$projector")" $((1024 * 768))
}
xdotool key Escape
e2e_wait_until 10 all_background || fail "Esc did not end the presentation"
e2e_wait_wayland_focus 'Голосование' || fail "the tally window lost the keyboard"
kill "$E2E_PROGRAM"
e2e_wait_exit 5 || fail "vote did not end"

# One output covered whole and the other all background.
one_covered() {
  local a b
  e2e_screenshot "$E2E_TMP/now.png"
  a=$(background "$E2E_TMP/now.png" "${halves[0]}")
  b=$(background "$E2E_TMP/now.png" "${halves[1]}")
  { near "$a" 0 && near "$b" $((1024 * 768)); } || { near "$b" 0 && near "$a" $((1024 * 768)); }
}
WAYLAND_DEBUG=client e2e_run_wayland "$build/moodscreen/moodscreen"
e2e_wait_wayland_focus 'Moodscreen' || fail "the entry screen did not take the keyboard"
e2e_wait_until 10 one_covered || fail "the entry screen does not cover one output"
xdotool key Return
scene() { [ "$(grep -c 'get_toplevel(' "$E2E_TMP/program.log")" -ge 2 ]; }
e2e_wait_until 10 scene || fail "no scene"
e2e_wait_until 10 one_covered || fail "the scene does not cover one output"
echo "moodscreen: the entry screen and the scene each cover one output"
echo "PASS"
