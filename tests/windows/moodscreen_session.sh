#!/usr/bin/env bash
# The Windows reaction display under Wine on Xvfb: 12, 5 and 3 typed into the full-screen entry
# screen, the picture button shows the scene with bars 614, 256 and 154 pixels long, Esc goes back
# to the entry screen; in a second run the scene's X button ends the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/e2e-lib.sh"
build=$(cd "$1" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
e2e_start_x 1024x768
export VM_WINE_ROOT=${VM_WINE_ROOT:-$build/wine} VM_WINE_DISPLAY=$DISPLAY
bash "$root/scripts/wine-run" "$build/moodscreen.exe" >"$E2E_TMP/program.log" 2>&1 &
E2E_PROGRAM=$!
e2e_wait_window '^Moodscreen$' >/dev/null
e2e_wait_pixel "$E2E_TMP/mood-entry.png" 150 150 "0 255 0" || fail "no green box at its place"

e2e_moodscreen_counts 12 5 3
e2e_moodscreen_picture_button
# The scene is drawn over the entry screen: its red band where the entry screen has none.
e2e_wait_pixel "$E2E_TMP/mood-scene.png" 5 700 "255 0 0" || fail "no scene"
e2e_wait_drawn "$E2E_TMP/mood-scene.png"

e2e_check_scene_bars "$E2E_TMP/mood-scene.png" || exit 1

xdotool key Escape
e2e_wait_pixel "$E2E_TMP/mood-back.png" 150 150 "0 255 0" || fail "Esc did not go back"
kill "$E2E_PROGRAM"
wait "$E2E_PROGRAM" || true

# A second run: the X button on the scene ends the program, once the markers have settled (while
# they are scattered the scene takes no click).
bash "$root/scripts/wine-run" "$build/moodscreen.exe" >"$E2E_TMP/program.log" 2>&1 &
E2E_PROGRAM=$!
e2e_wait_pixel "$E2E_TMP/mood-entry-2.png" 150 150 "0 255 0" || fail "no entry screen"
e2e_moodscreen_counts 1 1 1
e2e_moodscreen_picture_button
e2e_wait_pixel "$E2E_TMP/mood-scene-2.png" 5 700 "255 0 0" || fail "no scene the second time"
e2e_wait_drawn "$E2E_TMP/mood-scene-2.png"
xdotool mousemove 1010 756 click 1  # the X button, 1001 ... 1023 by 746 ... 767
e2e_wait_exit 15 || fail "X did not end the program"
if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP"/mood-*.png "$E2E_SHOTS/"; fi
echo "PASS"
