#!/usr/bin/env bash
# The reaction display in a hall, on two real screens (Xorg's dummy driver, under openbox): the
# second screen (the projector) pulled out and plugged in again 50 times while the entry screen is
# shown and 50 times while the scene is, with the program on the first screen and with it on the
# projector (placed at the left, where the program opens): the program runs on, every window it shows covers a screen that
# exists after each change.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
e2e_start_two_screens || exit $?
e2e_start_openbox

# "X Y WIDTH HEIGHT" of each screen there is.
screens() {
  xrandr --listmonitors | sed -n 's|.* \([0-9]*\)/[0-9]*x\([0-9]*\)/[0-9]*+\([0-9]*\)+\([0-9]*\) .*|\3 \4 \1 \2|p'
}
# Every window the program shows covers a screen that exists, and there are COUNT of them.
covering() {  # COUNT
  local window list shown=0
  list=$(screens)
  for window in $(xdotool search --onlyvisible --pid "$E2E_PROGRAM" 2>/dev/null); do
    e2e_client_geometry "$window"
    grep -qx "$X $Y $WIDTH $HEIGHT" <<<"$list" || return 1
    shown=$((shown + 1))
  done
  [ "$shown" -eq "$1" ]
}
plugs() {  # WHERE WINDOWS
  local round
  for round in $(seq 50); do
    e2e_unplug_second
    e2e_wait_until 10 covering "$2" || fail "$1, round $round unplugged: a window off its screen ($X $Y $WIDTH $HEIGHT; screens: $(screens | tr '\n' ','))"
    e2e_plug_second "$at"
    e2e_wait_until 10 covering "$2" || fail "$1, round $round plugged: a window off its screen ($X $Y $WIDTH $HEIGHT; screens: $(screens | tr '\n' ','))"
  done
  kill -0 "$E2E_PROGRAM" || fail "$1: the program ended"
}

# The program opens where its window is placed, at the left.
for at in 1920x0 0x0; do
  if [ "$at" = 0x0 ]; then
    where="on the projector"
    xrandr --output DUMMY0 --pos 1920x0 --output DUMMY1 --pos 0x0
  else
    where="beside the projector"
  fi
  e2e_run "$build/moodscreen/moodscreen"
  entry=$(e2e_wait_role Form1)
  e2e_wait_focus "$entry" || fail "the entry screen did not take the keyboard"
  e2e_wait_until 10 covering 1 || fail "the entry screen does not cover a screen"
  e2e_client_geometry "$entry"
  start="$X $Y $WIDTH $HEIGHT"
  [ "$start" = "0 0 1920 1080" ] || fail "$where: the entry screen at $start"
  plugs "entry screen, $where" 1
  xdotool key ctrl+a type 12
  xdotool key Tab ctrl+a type 5
  xdotool key Tab ctrl+a type 3
  xdotool key Return
  e2e_wait_role Form2 >/dev/null
  e2e_wait_until 10 covering 2 || fail "the scene does not cover a screen"
  plugs "scene, $where" 2
  xdotool key Escape
  e2e_wait_until 10 covering 1 || fail "Esc did not go back to the entry screen"
  xdotool key Return
  e2e_wait_until 10 covering 2 || fail "Return did not show the scene again"
  kill "$E2E_PROGRAM"
  e2e_wait_exit 5 || fail "the program did not end"
  ! grep -E "Sanitizer|runtime error" "$E2E_TMP/program.log" || fail "a sanitizer's report"
  echo "$where: 100 plugs, every window covering a screen"
done
echo "PASS"
