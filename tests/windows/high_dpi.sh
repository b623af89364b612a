#!/usr/bin/env bash
# The reaction display under Wine at a display scale other than 100 %: the system's DPI set in
# the prefix (the LogPixels value that Windows' display settings write), on a screen that is
# 1024 x 768 at that scale. The entry screen and the scene must be those of 1024 x 768 scaled
# up: the green box, the picture button, the bars' ends (614, 256 and 154 of 1024 for 12, 5 and
# 3) and the X button all at their places times the scale.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
build=$(cd "$1" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
export VM_WINE_ROOT=${VM_WINE_ROOT:-$build/wine}

# At a scale given as NUMERATOR/DENOMINATOR of 100 %, a place of the 1024 x 768 layout.
at() { echo $(($1 * num / den)); }

# The column where a bar of the scene ends, within a pixel of the scaled one (the bar's left
# edge at 1 falls between pixels at a fractional scale).
check_bar() {  # FILE NAME FIRST-ROW LAST-ROW "R,G,B" WIDTH
  local end expected
  end=$(e2e_scene_bar_end "$1" "$(at "$3")" "$(at "$4")" "$5")
  expected=$(at "$6")
  echo "$2 bar ends at column $end (expected $expected +-1)"
  [ "$end" -ge $((expected - 1)) ] && [ "$end" -le $((expected + 1)) ] || fail "$2 bar at $dpi DPI"
}

for dpi in 144 120; do
  num=$dpi den=96
  e2e_start_x "$(at 1024)x$(at 768)"
  # wine_start's screen is 1024 x 768: this test's own, in a prefix of its own.
  export VM_WINE_DISPLAY=$DISPLAY VM_WINE_PREFIX=$E2E_TMP/prefix
  wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
  wine_launch "$build/moodscreen.exe"
  e2e_wait_window '^Moodscreen$' >/dev/null
  e2e_wait_pixel "$E2E_TMP/entry-$dpi.png" "$(at 150)" "$(at 150)" "0 255 0" ||
    fail "no green box at its place at $dpi DPI"
  row=0
  for count in 12 5 3; do
    xdotool mousemove "$(at 120)" "$(at $((174 + 210 * row)))" click 1 key ctrl+a type "$count"
    row=$((row + 1))
  done
  xdotool mousemove "$(at 816)" "$(at 324)" click 1  # the picture button
  e2e_wait_pixel "$E2E_TMP/scene-$dpi.png" "$(at 5)" "$(at 700)" "255 0 0" ||
    fail "no scene at $dpi DPI"
  e2e_wait_drawn "$E2E_TMP/scene-$dpi.png"
  check_bar "$E2E_TMP/scene-$dpi.png" green 20 250 0,255,0 614
  check_bar "$E2E_TMP/scene-$dpi.png" yellow 276 510 255,255,0 256
  check_bar "$E2E_TMP/scene-$dpi.png" red 532 760 255,0,0 154
  xdotool mousemove "$(at 1010)" "$(at 756)" click 1  # the X button
  e2e_wait_exit 10 || fail "X did not end the program at $dpi DPI"
  wait "$E2E_PROGRAM" || fail "the program ended with status $? at $dpi DPI"
  E2E_PROGRAM=
  if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP"/entry-*.png "$E2E_TMP"/scene-*.png "$E2E_SHOTS/"; fi
  e2e_stop
  trap - EXIT
done
echo "PASS"
