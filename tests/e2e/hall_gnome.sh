#!/usr/bin/env bash
# The tally console in a hall on native Wayland under GNOME's compositor: mutter, nested in Xvfb,
# with two monitors side by side, the second (the projector) switched off and on again through
# mutter's display configuration as a cable would be pulled out and plugged in (its wl_output
# goes and comes back). F11 shows the presentation full screen on the projector, the tally window
# stays where it is and keeps the keyboard; votes typed show there at once. The projector pulled
# out and plugged in again 50 times, a vote typed each time it is out: the presentation waits
# hidden and comes back full screen on it, the tally window stays as it was with the keyboard, and
# no vote is lost (the chart as drawn for the same votes typed without a plug).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
# Mesa's EGL leak (tests/lsan.supp) is named only by a full unwind under the sanitizers.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0"
fail() { echo "FAIL: $*"; exit 1; }
why=$(e2e_have_wayland) || { echo "SKIP: $why"; exit 77; }
why=$(e2e_have_mutter) || { echo "SKIP: $why"; exit 77; }
e2e_start_x 2048x768
E2E_MUTTER_MONITORS=2 e2e_start_mutter || fail "mutter did not start"
console=1024x768+0+0 projector=1024x768+1024+0

# Mutter draws its pointer in the corner (painted over), and its background again with
# differences of a level or so: what differs by more from the screen before the program. The
# checks' screenshots are uncompressed: coding PNGs took most of their time.
shot() {
  import -window root "$1"
  mogrify -fill black -draw "rectangle 0,0 40,40" "$1"
}
e2e_wait_still "$E2E_TMP/empty.png" shot e2e_differ || fail "mutter's screen kept changing"
changed() {  # FILE GEOMETRY: the pixels there that differ from the screen before the program
  convert "$E2E_TMP/empty.png" "$1" -alpha off -compose difference -composite -crop "$2" +repage \
    -threshold 1% -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}
drawn_area() {  # FILE: where the tally window is drawn on the console
  convert "$E2E_TMP/empty.png" "$1" -alpha off -compose difference -composite -crop "$console" \
    +repage -threshold 1% -format '%@' info:
}
dark() {  # FILE GEOMETRY: the pixels there that are black, or nearly
  convert "$1" -crop "$2" +repage -alpha off -colorspace gray -threshold 4% -negate \
    -format '%[fx:round(mean*w*h)]' info:
}
start_vote() {
  WAYLAND_DEBUG=client e2e_run_wayland "$build/vote/vote"
  e2e_wait_wayland_focus 'Голосование' || fail "the tally window did not take the keyboard"
  e2e_wait_still "$E2E_TMP/tally.png" shot e2e_differ || fail "the screen kept changing"
  tally=$(drawn_area "$E2E_TMP/tally.png")
  # The title-bar plugin Qt loaded (adwaita on Qt 6.8, bradient on 6.4).
  plugin=$(grep -o 'wayland-decoration-client/lib[a-z]*\.so' "/proc/$E2E_PROGRAM/maps" | head -n 1 |
    sed 's/.*lib\([a-z]*\)\.so/\1/')
}
# The projector all covered by the drawn presentation (black only in its texts and lines), and
# the tally window drawn where it was.
presented() {
  shot "$E2E_TMP/now.ppm"
  [ "$(changed "$E2E_TMP/now.ppm" "$projector")" -gt $((1024 * 768 * 95 / 100)) ] &&
    [ "$(dark "$E2E_TMP/now.ppm" "$projector")" -lt 10000 ] &&
    [ "$(drawn_area "$E2E_TMP/now.ppm")" = "$tally" ]
}
# The projector switched off: its wl_output gone for the program, and the presentation hidden
# (its toplevel destroyed), as the program's protocol log tells.
log_count() { grep -ac "$1" "$E2E_TMP/program.log" || true; }
outputs_gone() { log_count 'wl_registry[@#][0-9]*\.global_remove('; }
hidden() { log_count 'xdg_toplevel[@#][0-9]*\.destroy()'; }
unplugged() { [ "$(outputs_gone)" -gt "$1" ] && [ "$(hidden)" -gt "$2" ]; }
orange() { shot "$E2E_TMP/now.ppm"; e2e_count_colour "$E2E_TMP/now.ppm" "$projector" "rgb(255,128,0)"; }
more_orange() { [ "$(orange)" -gt "$1" ]; }
keyboard_with_tally() { e2e_wayland_focus "$E2E_TMP/program.log" | grep -q '^Голосование'; }

start_vote
echo "tally window drawn at $tally"
xdotool key F11
e2e_wait_until 10 presented || fail "the presentation does not cover the projector, or the tally window changed"
keyboard_with_tally || fail "the presentation took the keyboard (it is with \"$(e2e_wayland_focus "$E2E_TMP/program.log")\")"
[ -z "${E2E_SHOTS:-}" ] || convert "$E2E_TMP/now.ppm" "$E2E_SHOTS/hall-gnome.png"
echo "presentation on the projector, the tally window as it was, with the keyboard"
before=$(orange)
xdotool key 2 2 2
e2e_wait_until 10 more_orange "$((before + 2000))" || fail "the votes did not show on the projector"
echo "votes shown at once"

for round in $(seq 50); do
  gone=$(outputs_gone) shown=$(hidden)
  e2e_mutter_unplug_second || fail "round $round: mutter did not switch the projector off"
  e2e_wait_until 10 unplugged "$gone" "$shown" || fail "round $round: the presentation stayed shown without its screen"
  xdotool key 2
  e2e_mutter_plug_second || fail "round $round: mutter did not switch the projector on"
  e2e_wait_until 10 presented || fail "round $round: the presentation did not come back full screen"
  keyboard_with_tally || fail "round $round: the tally window lost the keyboard"
done
echo "50 unplugs and plugs: the presentation came back full screen each time"
kill -0 "$E2E_PROGRAM" || fail "the program ended"
xdotool key Escape
gone() { shot "$E2E_TMP/now.ppm"; [ "$(changed "$E2E_TMP/now.ppm" "$projector")" -lt 1000 ]; }
e2e_wait_until 10 gone || fail "Esc did not end the presentation"
e2e_wait_still "$E2E_TMP/after.png" shot e2e_differ || fail "the screen kept changing"
# Below the title bar and inside the border (the rounded corners show mutter's background).
read -r tally_w tally_h tally_x tally_y <<<"${tally//[x+]/ }"
if [ "$plugin" = adwaita ]; then top=39 side=1; else top=30 side=3; fi
client="$((tally_w - 2 * side))x$((tally_h - top - side))+$((tally_x + side))+$((tally_y + top))"
convert "$E2E_TMP/after.png" -crop "$client" +repage "$E2E_TMP/counted.png"
kill "$E2E_PROGRAM"
e2e_wait_exit 5 || fail "the program did not end"
wait "$E2E_PROGRAM" 2>/dev/null || true
! grep -E "Sanitizer|runtime error" "$E2E_TMP/program.log" || fail "a sanitizer's report"

# The same 53 votes typed with no plug: the tally window draws the same chart.
first=$tally
start_vote
[ "$tally" = "$first" ] || fail "the second tally window is elsewhere: $tally (was $first)"
xdotool key $(printf '2 %.0s' $(seq 53))
expected() {
  shot "$E2E_TMP/now.ppm"
  convert "$E2E_TMP/now.ppm" -crop "$client" +repage "$E2E_TMP/typed.png"
  ! e2e_differ "$E2E_TMP/counted.png" "$E2E_TMP/typed.png"
}
e2e_wait_until 10 expected || fail "votes were lost: the chart differs from 53 votes typed"
echo "PASS"
