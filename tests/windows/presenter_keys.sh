#!/usr/bin/env bash
# A presenter's remote under Wine, its keys as Wine hands them to the programs: in vote, F5 and
# Shift+F5 show the presentation (one screen: the tally window itself, full screen), B and "."
# black it out and back while the digits still count, Esc ends it; Page Up, Page Down and the
# arrows change nothing, in the window and in the presentation. In moodscreen, F5 and Page Down
# on the entry screen show the scene, Page Up and Esc on it go back.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
fail() { echo "FAIL: $*"; exit 1; }
wine_start "$1"

# The window's place and size as "X Y WIDTH HEIGHT".
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}
full_screen() { [ "$(geometry "$1")" = "0 0 1024 768" ]; }
# Whether nothing but black is on the screen.
black() {
  e2e_screenshot "$E2E_TMP/black.png"
  [ "$(convert "$E2E_TMP/black.png" -format '%k' info:)" = 1 ] &&
    [ "$(e2e_pixel "$E2E_TMP/black.png" 0 0)" = "0 0 0" ]
}

wine_launch "$build/vote.exe"
window=$(e2e_wait_window '^Голосование по вопросу:$')
console=$(geometry "$window")
e2e_wait_drawn "$E2E_TMP/vote-start.png"
xdotool key 1
e2e_wait_change "$E2E_TMP/vote-start.png"
cp "$E2E_TMP/vote-start.png" "$E2E_TMP/vote-one.png"
last=1  # the key of the last vote

# The page keys and the arrows change nothing: after them Ctrl+Z takes back the last vote and its
# key counts it again (both shown, so the keys before have been handled), and the screen is as
# before them.
pages() {  # FILE (the screen before them) WHERE
  cp "$1" "$E2E_TMP/vote-pages.png"
  xdotool key Prior Next Up Down Left Right ctrl+z
  e2e_wait_change "$E2E_TMP/vote-pages.png" || fail "Ctrl+Z after the page keys showed nothing"
  xdotool key "$last"
  e2e_wait_change "$E2E_TMP/vote-pages.png" || fail "$last after the page keys showed nothing"
  e2e_differ "$1" "$E2E_TMP/vote-pages.png" && fail "a page key or an arrow changed the $2"
  return 0
}
pages "$E2E_TMP/vote-one.png" window

for start in F5 shift+F5; do
  xdotool key "$start"
  e2e_wait_until 10 full_screen "$window" || fail "$start did not show the presentation"
  e2e_wait_drawn "$E2E_TMP/vote-shown.png"
  pages "$E2E_TMP/vote-shown.png" presentation
  for blank in b period; do
    xdotool key "$blank"
    e2e_wait_until 10 black || fail "$blank did not black out the presentation"
    # Counted meanwhile, unseen; shown with the presentation again (so the screen changes).
    xdotool key 2 "$blank"
    last=2
    e2e_wait_change "$E2E_TMP/vote-shown.png" ||
      fail "$blank did not show the presentation again with the vote counted while black"
    black && fail "$blank left the presentation black"
  done
  [ -n "${E2E_SHOTS:-}" ] && cp "$E2E_TMP/vote-shown.png" "$E2E_SHOTS/vote-presentation-$start.png"
  xdotool key Escape
  e2e_wait_until 10 [ "$(geometry "$window")" = "$console" ] ||
    fail "Esc did not bring the window back after $start ($(geometry "$window"), was $console)"
done
e2e_wait_drawn "$E2E_TMP/vote-end.png"
if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP"/vote-*.png "$E2E_SHOTS/"; fi
kill "$E2E_PROGRAM"
wait "$E2E_PROGRAM" 2>/dev/null || true
e2e_wait_window_gone '^Голосование по вопросу:$'
echo "vote: the remote's keys as designed"

# moodscreen: the entry screen's green box and the scene's red band tell the two apart.
entry() { e2e_wait_pixel "$E2E_TMP/mood-entry.png" 150 150 "0 255 0"; }
scene() { e2e_wait_pixel "$E2E_TMP/mood-scene.png" 5 700 "255 0 0"; }
wine_launch "$build/moodscreen.exe"
e2e_wait_window '^Moodscreen$' >/dev/null
entry || fail "no entry screen"
e2e_moodscreen_counts 12 5 3
for show in F5 Next; do
  for back in Prior Escape; do
    xdotool key "$show"
    scene || fail "$show did not show the scene"
    xdotool key "$back"
    entry || fail "$back did not go back to the entry screen"
  done
done
xdotool key Return
scene || fail "Return did not show the scene"
e2e_wait_drawn "$E2E_TMP/mood-scene.png"
e2e_check_scene_bars "$E2E_TMP/mood-scene.png" || fail "the counts typed were not kept"
if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP"/mood-*.png "$E2E_SHOTS/"; fi
e2e_moodscreen_close_scene
e2e_wait_exit 15 || fail "X did not end moodscreen"
echo "moodscreen: the remote's keys as designed"
echo "PASS"
