#!/usr/bin/env bash
# A screen too small for the windows as defined: 1366 x 768 at a scale factor of 2 (683 x 384 in
# the windows' own pixels), under a window manager (openbox, or the one named as the second
# argument: fluxbox). Every window is moved inside the
# screen with its frame, title bar included: the tally window made smaller, the fixed-size windows
# that cannot fit with their title bar and left edge on the screen. A window the user moves
# afterwards stays where it was put; moodscreen's windows still cover the screen exactly.
# E2E_SHOTS=folder keeps screenshots of every window.
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
wm=${2:-openbox}
command -v "$wm" >/dev/null || fail "$wm is not installed (scripts/setup test installs it)"
screen_width=1366 screen_height=768
e2e_start_x ${screen_width}x$screen_height
"e2e_start_$wm" || fail "$wm did not start"
export QT_SCALE_FACTOR=2
shot() { [ -z "${E2E_SHOTS:-}" ] || e2e_screenshot "$E2E_SHOTS/small-screen-$wm-$1.png"; }

# LEFT TOP RIGHT BOTTOM of a window's frame on the screen (right and bottom exclusive), from its
# client area and the frame extents the window manager gives it.
frame_of() {  # WINDOW
  local info extents
  info=$(xwininfo -id "$1")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
  [ -n "$extents" ] || return 1
  read -r e_left e_right e_top e_bottom <<<"$extents"
  local x y w h
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  LEFT=$((x - e_left)) TOP=$((y - e_top)) RIGHT=$((x + w + e_right)) BOTTOM=$((y + h + e_bottom))
  TITLE_BOTTOM=$y
}
frame_inside() {  # WINDOW: the whole frame on the screen
  frame_of "$1" && [ "$LEFT" -ge 0 ] && [ "$TOP" -ge 0 ] && [ "$RIGHT" -le $screen_width ] \
    && [ "$BOTTOM" -le $screen_height ]
}
# Along each side, the frame on the screen where it is not larger than the screen, else from the
# screen's edge (within the rounding of the scale factor): the title bar is on the screen and the
# window can be grabbed and moved.
axis_fits() {  # START END SCREEN-SIZE
  if [ $(($2 - $1)) -le "$3" ]; then [ "$1" -ge 0 ] && [ "$2" -le "$3" ]
  else [ "$1" -ge 0 ] && [ "$1" -le 2 ]; fi
}
as_inside_as_it_can_be() {  # WINDOW
  frame_of "$1" && axis_fits "$LEFT" "$RIGHT" $screen_width \
    && axis_fits "$TOP" "$BOTTOM" $screen_height && [ "$TITLE_BOTTOM" -le $screen_height ]
}
key_to() {  # WINDOW KEY: the key pressed once WINDOW is the active one
  e2e_activate "$1"
  xdotool key "$2"
}
describe() { frame_of "$1" && echo "$LEFT,$TOP to $RIGHT,$BOTTOM"; }
# Waits for the window to settle where it is checked: the window manager frames and maps it, and
# the program fits it once more to its real frame; then the check holds with the frame unchanged
# at five looks in a row.
checked_frame() { "$@" && describe "$2"; }  # CHECK WINDOW
settles() {  # CHECK WINDOW
  e2e_wait_steady checked_frame "$@" && "$@"
}

# ---- vote
e2e_run "$build/vote/vote"
tally=$(e2e_wait_window '^Голосование по вопросу:')
settles frame_inside "$tally" || fail "the tally window's frame ($(describe "$tally")) is not on the screen"
echo "tally window inside the screen with its frame: $(describe "$tally")"
e2e_wait_drawn "$E2E_TMP/screen.png"
shot tally

xdotool key ctrl+comma
settings=$(e2e_wait_window '^Настройки$')
settles as_inside_as_it_can_be "$settings" \
  || fail "the settings window's frame ($(describe "$settings")) is not on the screen"
echo "settings window (larger than the screen) from its top-left corner: $(describe "$settings")"
e2e_wait_drawn "$E2E_TMP/screen.png"
shot settings

xdotool key ctrl+shift+c
colour=$(e2e_wait_window '^Цвет$')
settles as_inside_as_it_can_be "$colour" \
  || fail "the colour dialog's frame ($(describe "$colour")) is not on the screen"
echo "colour dialog (taller than the screen) from its top: $(describe "$colour")"
e2e_wait_drawn "$E2E_TMP/screen.png"
shot colour
xdotool key Escape
e2e_wait_window_gone '^Цвет$' || fail "the colour dialog stayed"

# A window the user moves stays where it is put, even partly off the screen.
client_x() { xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p'; }
before=$(client_x "$settings")
xdotool windowmove "$settings" 300 200
e2e_wait_until 5 sh -c "[ \"\$(xwininfo -id $settings | sed -n 's/.*Absolute upper-left X: *//p')\" != $before ]" \
  || fail "the settings window did not move"
moved=$(describe "$settings")
# A program that undid the move would do so at once: the frame stays put for a second.
e2e_wait_steady -n 10 describe "$settings" || fail "the settings window kept moving"
frame_of "$settings"
[ "$(describe "$settings")" = "$moved" ] && [ "$LEFT" -ge 250 ] \
  || fail "the settings window moved by the user to $moved went to $(describe "$settings")"
echo "settings window moved by the user stays: $(describe "$settings")"
# Shown again, it is brought back onto the screen.
key_to "$settings" Escape
e2e_wait_window_gone '^Настройки$' || fail "the settings window stayed"
key_to "$tally" ctrl+comma
settings=$(e2e_wait_window '^Настройки$')
settles as_inside_as_it_can_be "$settings" \
  || fail "the settings window shown again ($(describe "$settings")) is not on the screen"
echo "settings window shown again on the screen: $(describe "$settings")"
key_to "$settings" Escape
e2e_wait_window_gone '^Настройки$' || fail "the settings window stayed"

key_to "$tally" ctrl+1
correction=$(e2e_wait_window 'правка значения')
settles frame_inside "$correction" \
  || fail "the correction dialog's frame ($(describe "$correction")) is not on the screen"
echo "correction dialog inside the screen: $(describe "$correction")"
shot correction  # settled; its edit's blinking cursor keeps the screen from being still
xdotool key Escape
e2e_wait_window_gone 'правка значения' || fail "the correction dialog stayed"
kill "$E2E_PROGRAM"
wait "$E2E_PROGRAM" 2>/dev/null || true
E2E_PROGRAM=

# ---- moodscreen: its windows cover the screen, exactly.
covers_screen() {  # WINDOW
  local info
  info=$(xwininfo -id "$1")
  grep -q 'Absolute upper-left X: *0$' <<<"$info" && grep -q 'Absolute upper-left Y: *0$' <<<"$info" \
    && grep -q "Width: *$screen_width$" <<<"$info" && grep -q "Height: *$screen_height$" <<<"$info"
}
e2e_run "$build/moodscreen/moodscreen"
entry=$(e2e_wait_role Form1)
settles covers_screen "$entry" || fail "the entry screen does not cover the screen"
shot entry  # settled; the first box's blinking cursor keeps the screen from being still
xdotool key Return
scene=$(e2e_wait_role Form2)
settles covers_screen "$scene" || fail "the result scene does not cover the screen"
e2e_wait_drawn "$E2E_TMP/screen.png"
shot scene
echo "moodscreen's windows cover the screen"
kill "$E2E_PROGRAM"
wait "$E2E_PROGRAM" 2>/dev/null || true
E2E_PROGRAM=
echo "PASS"
