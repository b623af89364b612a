#!/usr/bin/env bash
# The tally console in a hall, on two real screens (Xorg's dummy driver, under openbox): F11 shows
# the presentation full screen on the second screen (the projector) while the tally window stays
# where it is, with the keyboard; votes show there at once; B blacks it out and "." shows it
# again, counting going on meanwhile. The projector pulled out and plugged in again 50 times: the
# presentation waits hidden and comes back full screen on it, the tally window stays on its
# screen, and the votes counted meanwhile are all there (the chart as drawn for the same votes
# typed without a plug).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
e2e_start_two_screens || exit $?
e2e_start_openbox
projector=1920x1080+1920+0

start_vote() {
  e2e_run "$build/vote/vote"
  tally=$(e2e_wait_window 'Голосование')
  e2e_wait_focus "$tally" || fail "the tally window did not take the keyboard"
}
# The program's window other than the tally window, shown.
presentation() { xdotool search --onlyvisible --pid "$E2E_PROGRAM" 2>/dev/null | grep -vx "$tally"; }
at() {  # WINDOW "X Y WIDTH HEIGHT"
  e2e_client_geometry "$1"
  [ "$X $Y $WIDTH $HEIGHT" = "$2" ]
}
on_projector() { show=$(presentation) && at "$show" "1920 0 1920 1080"; }
orange() { e2e_screenshot "$E2E_TMP/now.png"; e2e_count_colour "$E2E_TMP/now.png" "$1" "rgb(255,128,0)"; }
black() {
  e2e_screenshot "$E2E_TMP/now.png"
  [ "$(convert "$E2E_TMP/now.png" -crop "$projector" +repage -colorspace gray -format '%[max]' info:)" = 0 ]
}
more_orange() { [ "$(orange "$projector")" -gt "$1" ]; }

start_vote
e2e_client_geometry "$tally"
console="$X $Y $WIDTH $HEIGHT"
xdotool key F11
e2e_wait_until 10 on_projector || fail "no presentation full screen on the second screen ($(presentation || true): $X $Y $WIDTH $HEIGHT)"
at "$tally" "$console" || fail "the tally window moved or changed: $X $Y $WIDTH $HEIGHT (was $console)"
e2e_wait_focus "$tally" || fail "the presentation took the keyboard"
echo "presentation on the projector, the tally window at $console with the keyboard"
e2e_wait_drawn "$E2E_TMP/shown.png"
[ -z "${E2E_SHOTS:-}" ] || cp "$E2E_TMP/shown.png" "$E2E_SHOTS/hall.png"
before=$(orange "$projector")
xdotool key 2 2 2
e2e_wait_until 10 more_orange "$((before + 2000))" || fail "the votes did not show on the projector"
xdotool key b
e2e_wait_until 10 black || fail "B did not black the projector out"
xdotool key 2
xdotool key period
e2e_wait_until 10 more_orange "$((before + 2000))" || fail "\".\" did not show the presentation again"
echo "votes shown at once, blacked out and shown again"

for round in $(seq 50); do
  e2e_unplug_second
  e2e_wait_until 10 sh -c "! xdotool search --onlyvisible --pid $E2E_PROGRAM | grep -vxq $tally" \
    || fail "round $round: the presentation stayed shown without its screen"
  at "$tally" "$console" || fail "round $round: the tally window moved: $X $Y $WIDTH $HEIGHT"
  xdotool key 2
  e2e_plug_second
  e2e_wait_until 10 on_projector || fail "round $round: the presentation did not come back ($X $Y $WIDTH $HEIGHT)"
  at "$tally" "$console" || fail "round $round: the tally window moved: $X $Y $WIDTH $HEIGHT"
done
echo "50 unplugs and plugs: the presentation came back full screen each time"
kill -0 "$E2E_PROGRAM" || fail "the program ended"
e2e_wait_drawn "$E2E_TMP/plugged.png"
xdotool key Escape
e2e_wait_until 10 sh -c "! xdotool search --onlyvisible --pid $E2E_PROGRAM | grep -vxq $tally" \
  || fail "Esc did not end the presentation"
e2e_wait_drawn "$E2E_TMP/after.png"
convert "$E2E_TMP/after.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$E2E_TMP/counted.png"
kill "$E2E_PROGRAM"
e2e_wait_exit 5 || fail "the program did not end"
! grep -E "Sanitizer|runtime error" "$E2E_TMP/program.log" || fail "a sanitizer's report"

# The same 54 votes typed with no plug: the tally window draws the same chart.
start_vote
at "$tally" "$console" || fail "the second tally window is elsewhere: $X $Y $WIDTH $HEIGHT"
xdotool key $(printf '2 %.0s' $(seq 54))
expected() {
  e2e_screenshot "$E2E_TMP/now.png"
  convert "$E2E_TMP/now.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$E2E_TMP/typed.png"
  ! e2e_differ "$E2E_TMP/counted.png" "$E2E_TMP/typed.png"
}
e2e_wait_until 10 expected || fail "votes were lost: the chart differs from 54 votes typed"
echo "PASS"
