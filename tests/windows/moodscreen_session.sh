#!/usr/bin/env bash
# The Windows reaction display under Wine on Xvfb, in one run: 12, 5 and 3 typed into the
# full-screen entry screen, the picture button shows the scene with bars 614, 256 and 154 pixels
# long, Esc goes back to the entry screen, the picture button shows the scene again with the same
# bars, and the scene's X button ends the program.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
fail() { echo "FAIL: $*"; exit 1; }
wine_start "$1"
wine_launch "$build/moodscreen.exe"
e2e_wait_window '^Moodscreen$' >/dev/null
e2e_wait_pixel "$E2E_TMP/mood-entry.png" 150 150 "0 255 0" || fail "no green box at its place"

# The scene is drawn over the entry screen: its red band where the entry screen has none.
scene_shown() {  # NAME
  e2e_wait_pixel "$E2E_TMP/$1.png" 5 700 "255 0 0" || fail "no scene ($1)"
  e2e_wait_drawn "$E2E_TMP/$1.png"
  e2e_check_scene_bars "$E2E_TMP/$1.png" || fail "bars ($1)"
}
e2e_moodscreen_counts 12 5 3
e2e_moodscreen_picture_button
scene_shown mood-scene

# Back means the scene's window unmapped and the entry screen's own pixels again (the green bar
# of 12 covers the green box's place, so that pixel alone tells nothing). Without a window
# manager Wine waits 2 s for one to acknowledge the hiding, and drops the input that comes
# meanwhile: the next click waits for this.
entry_back() {
  [ "$(xdotool search --onlyvisible --name '^Moodscreen$' | wc -l)" -eq 1 ] || return 1
  e2e_screenshot "$E2E_TMP/mood-back.png"
  [ "$(e2e_pixel "$E2E_TMP/mood-back.png" 5 700)" != "255 0 0" ] &&
    [ "$(e2e_pixel "$E2E_TMP/mood-back.png" 150 150)" = "0 255 0" ]
}
xdotool key Escape
e2e_wait_until 10 entry_back || fail "Esc did not go back"

# The second showing: the same scene again, and its X ends the program once the markers have
# settled (while they are scattered the scene takes no click).
e2e_moodscreen_picture_button
scene_shown mood-scene-2
xdotool mousemove 1010 756 click 1  # the X button, 1001 ... 1023 by 746 ... 767
e2e_wait_exit 10 || fail "X did not end the program"
wait "$E2E_PROGRAM" || fail "the program ended with status $?"
E2E_PROGRAM=
if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP"/mood-*.png "$E2E_SHOTS/"; fi
echo "PASS"
