#!/usr/bin/env bash
# Runs a showing of the reaction display from the keyboard alone under a bare Xvfb (no window
# manager): counts typed with Tab between the boxes, Return shows the scene, Esc brings the entry
# screen back with the keyboard in it, and a second Return shows the new counts.
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x 1024x768
e2e_run "$build/moodscreen/moodscreen"
fail() { echo "FAIL: $*"; exit 1; }
entry=$(e2e_wait_role Form1)
e2e_wait_focus "$entry" || fail "the entry screen did not take the keyboard"
e2e_wait_pixel "$E2E_TMP/entry.png" 150 150 "0 255 0" || fail "the entry screen is not drawn"
# Markers may lie over a bar in any row of its band: look at rows spread over the top band.
green_at() {  # FILE X: true when the top band's bar reaches column X in some row
  local y
  for y in 3 45 90 135 180 225 250; do
    [ "$(e2e_pixel "$1" "$2" "$y")" = "0 255 0" ] && return 0
  done
  return 1
}

# The first box has the focus at start; ctrl+a selects its "0" so that typing replaces it.
xdotool key ctrl+a type 12
xdotool key Tab ctrl+a type 5
xdotool key Tab ctrl+a type 3
xdotool key Return
e2e_wait_role Form2 >/dev/null
e2e_wait_drawn "$E2E_TMP/scene.png" || fail "the scene is not drawn"
# Total 20 at W = 1024: the green bar is 614 wide from x = 1, the red one 154.
green_at "$E2E_TMP/scene.png" 600 || fail "no green bar to x = 600"
green_at "$E2E_TMP/scene.png" 640 && fail "green bar too wide"

xdotool key Escape
one_window() { [ "$(xdotool search --onlyvisible --name '^Moodscreen$' | wc -l)" -eq 1 ]; }
e2e_wait_until 5 one_window || fail "the scene is still shown"
e2e_wait_pixel "$E2E_TMP/entry.png" 150 150 "0 255 0" || fail "the entry screen is behind"

# The keyboard is back in the entry screen, in the last box: 3 becomes 30.
e2e_wait_focus "$entry" || fail "the keyboard did not come back to the entry screen"
xdotool type 0
xdotool key Return
e2e_wait_role Form2 >/dev/null
e2e_wait_drawn "$E2E_TMP/again.png" || fail "the scene is not drawn again"
if [ -n "${E2E_SHOTS:-}" ]; then
  cp "$E2E_TMP/scene.png" "$E2E_TMP/entry.png" "$E2E_TMP/again.png" "$E2E_SHOTS/"
fi
# Total 47: green 12/47 of 1024 = 261, red 30/47 of 1024 = 654; the lowest rows of the bottom
# band lie below every marker.
green_at "$E2E_TMP/again.png" 250 || fail "no green bar to x = 250"
green_at "$E2E_TMP/again.png" 280 && fail "green bar too wide"
[ "$(e2e_pixel "$E2E_TMP/again.png" 640 760)" = "255 0 0" ] || fail "no red bar to x = 640"
echo "PASS"
