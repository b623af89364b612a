#!/usr/bin/env bash
# A screen made smaller or larger (xrandr, as a projector's PC does when its projector changes)
# while the programs show full screen, without a window manager: the entry screen, the scene
# and vote's presentation take the screen's new size at once, and the scene's "X" in the new
# bottom-right corner ends the program.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log"; exit 1; }
command -v xrandr >/dev/null || fail "xrandr is not installed (scripts/setup test installs it)"
e2e_start_x 1024x768
for mode in 800x600 640x480; do  # 1024x768 is the first
  xrandr --newmode "$mode" 0 "${mode%x*}" 0 0 0 "${mode#*x}" 0 0 0
  xrandr --addmode screen "$mode"
done
size_of() {  # WINDOW: its client WIDTHxHEIGHT+X+Y
  e2e_client_geometry "$1"
  echo "${WIDTH}x$HEIGHT+$X+$Y"
}
covers() {  # WINDOW WIDTHxHEIGHT
  [ "$(size_of "$1")" = "$2+0+0" ]
}
resize_to() {  # WIDTHxHEIGHT WINDOW...
  local mode=$1 w; shift
  xrandr -s "$mode"
  for w in "$@"; do
    e2e_wait_until 10 covers "$w" "$mode" \
      || fail "screen at $mode: window $w stays at $(size_of "$w")"
  done
  echo "screen at $mode: every window covers it"
}

e2e_run "$build/moodscreen/moodscreen"
entry=$(e2e_wait_role Form1)
e2e_wait_until 10 covers "$entry" 1024x768 || fail "the entry screen does not cover the screen"
resize_to 800x600 "$entry"
xdotool mousemove 400 300 click 1  # anywhere on the entry screen, for the keyboard
e2e_wait_focus "$entry" || fail "the entry screen did not take the keyboard"
xdotool key ctrl+a type 5
xdotool key Return
scene=$(e2e_wait_role Form2)
e2e_wait_until 10 covers "$scene" 800x600 || fail "the scene does not cover the screen"
resize_to 640x480 "$scene" "$entry"
e2e_wait_drawn "$E2E_TMP/scene.png"
[ -z "${E2E_SHOTS:-}" ] || cp "$E2E_TMP/scene.png" "$E2E_SHOTS/scene-640x480.png"
e2e_answers "$scene" || fail "moodscreen does not answer"
xdotool mousemove 628 479 click 1  # the "X" in the corner
e2e_wait_exit 5 || fail "no \"X\" in the new corner: the program goes on"
wait "$E2E_PROGRAM" || fail "moodscreen: exit status $?"
E2E_PROGRAM=
echo "the scene's \"X\" in the new corner ends the program"

xrandr -s 1024x768
e2e_run "$build/vote/vote"
tally=$(e2e_wait_window '^Голосование по вопросу:')
e2e_wait_focus "$tally" || fail "the tally window did not take the keyboard"
xdotool key F11
e2e_wait_until 10 covers "$tally" 1024x768 || fail "the presentation does not cover the screen"
resize_to 800x600 "$tally"
resize_to 1024x768 "$tally"
echo "PASS"
