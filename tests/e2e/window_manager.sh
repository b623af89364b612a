#!/usr/bin/env bash
# Both programs under a real window manager in Xvfb (openbox, or the one named as the second
# argument: fluxbox, which keeps the focused full-screen window above the others): the tally
# window closed by the window manager's close asks first (No keeps it, Yes ends the program); the
# settings window belongs to the tally window and stays above it after a click on it; windows
# carry their desktop entry's name; moodscreen's scene hides on the window manager's close and
# comes back at the next press of the picture button, each time above the entry screen and with
# the keyboard. E2E_SHOTS=folder keeps screenshots of every window.
source "$(dirname "$0")/lib.sh"
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }
wm=${2:-openbox}
command -v "$wm" >/dev/null || fail "$wm is not installed (scripts/setup test installs it)"
e2e_start_x 1024x768
"e2e_start_$wm" || fail "$wm did not start"
shot() { [ -z "${E2E_SHOTS:-}" ] || e2e_screenshot "$E2E_SHOTS/wm-$wm-$1.png"; }
hex() { printf '0x%x' "$1"; }
# Client windows from the bottom of the stack to its top.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, / /g'; }
above() {  # UPPER LOWER: true when UPPER lies above LOWER in the stack
  local order
  order=$(stacking)
  local upper=$(hex "$1") lower=$(hex "$2") i=0 at_upper=-1 at_lower=-1
  for w in $order; do
    [ "$w" = "$upper" ] && at_upper=$i
    [ "$w" = "$lower" ] && at_lower=$i
    i=$((i + 1))
  done
  [ "$at_upper" -gt "$at_lower" ] && [ "$at_lower" -ge 0 ]
}
# The scene shown over the entry screen and with the keyboard, as the window manager left it (a
# window that stays below is not activated: fluxbox marks it as asking for attention instead).
scene_shown() {  # SCENE
  e2e_wait_until 5 sh -c "[ \"\$(xdotool getactivewindow)\" = $1 ]" \
    || fail "the scene is not the active window (active: $(xdotool getactivewindow))"
  e2e_wait_focus "$1" || fail "the scene does not have the keyboard"
  above "$1" "$entry" || fail "the scene is below the entry screen"
  e2e_wait_drawn "$E2E_TMP/scene.png"
}
alt_f4() {  # WINDOW: the window manager's close, from its own key binding
  e2e_activate "$1"
  xdotool key alt+F4
}
# On X11 a dock matches a window to its desktop entry by WM_CLASS and StartupWMClass (Wayland by
# the desktop file name the programs set).
matches_entry() {  # WINDOW PROGRAM
  local class
  class=$(sed -n 's/^StartupWMClass=//p' "$root/packaging/io.github.votetools.$2.desktop")
  [ -n "$class" ] && xprop -id "$1" WM_CLASS | grep -q "\"$class\"$"
}

# ---- vote
e2e_run "$build/vote/vote"
tally=$(e2e_wait_window '^Голосование по вопросу:')
# Framed, placed (the program fits it once more to its real frame) and drawn.
e2e_wait_steady xwininfo -id "$tally" >/dev/null || fail "the tally window kept moving"
e2e_wait_drawn "$E2E_TMP/screen.png" || fail "the tally window is not drawn"
shot tally
matches_entry "$tally" vote || fail "the tally window does not match its desktop entry"
e2e_client_geometry "$tally"
[ "$X" -eq 189 ] && [ "$Y" -eq 136 ] || echo "note: the tally window's client area is at $X, $Y"
e2e_vote_settings
settings=$(e2e_wait_window '^Настройки$')
e2e_wait_steady xwininfo -id "$settings" >/dev/null || fail "the settings window kept moving"
e2e_wait_drawn "$E2E_TMP/screen.png" || fail "the settings window is not drawn"
shot settings
xprop -id "$settings" WM_TRANSIENT_FOR | grep -q "$(hex "$tally")" \
  || fail "the settings window does not belong to the tally window"
above "$settings" "$tally" || fail "the settings window is below the tally window"
# A click on the part of the tally window the settings window leaves free (its left edge).
xdotool mousemove $((X + 30)) $((Y + 200)) click 1
# The program has had the click once it answers; the window manager's restacking, if any, once
# the stack stays as it is.
e2e_answers "$tally" || fail "vote does not answer after the click"
e2e_wait_steady stacking >/dev/null || fail "the stack kept changing"
above "$settings" "$tally" || fail "a click on the tally window put it above the settings window"
echo "settings window above the tally window after a click on it"

alt_f4 "$tally"
confirm=$(e2e_wait_window '^Vote$') || fail "no confirmation"
xprop -id "$confirm" WM_TRANSIENT_FOR | grep -q "$(hex "$tally")" \
  || fail "the confirmation does not belong to the tally window"
shot confirmation
xdotool key Escape  # No
e2e_wait_window_gone '^Vote$' || fail "the confirmation stayed"
kill -0 "$E2E_PROGRAM" 2>/dev/null || fail "No ended the program"
xdotool search --onlyvisible --name '^Голосование по вопросу:' >/dev/null || fail "No closed the window"
echo "window manager's close, No: the program goes on"
alt_f4 "$tally"
e2e_wait_window '^Vote$' >/dev/null || fail "no confirmation the second time"
xdotool key Return  # Yes, the default
e2e_wait_exit 5 || fail "Yes did not end the program"
wait "$E2E_PROGRAM" || fail "vote: exit status $?"
E2E_PROGRAM=
echo "window manager's close, Yes: the program ends"

# ---- moodscreen
e2e_run "$build/moodscreen/moodscreen"
entry=$(e2e_wait_role Form1)
e2e_wait_pixel "$E2E_TMP/entry.png" 150 150 "0 255 0" || fail "the entry screen is not drawn"
shot entry
matches_entry "$entry" moodscreen || fail "the entry screen does not match its desktop entry"
xdotool search --onlyvisible --name '^Moodscreen$' >/dev/null || fail "the entry screen is not named Moodscreen"
e2e_moodscreen_counts 12 5 3
e2e_moodscreen_picture_button
scene=$(e2e_wait_role Form2)
scene_shown "$scene"
shot scene
[ "$(xdotool search --onlyvisible --name '^Moodscreen$' | wc -l)" -eq 2 ] \
  || fail "the scene is not named Moodscreen"
alt_f4 "$scene"
e2e_wait_until 5 sh -c "! xprop -id $scene WM_STATE | grep -q Normal" \
  || fail "the window manager's close did not hide the scene"
kill -0 "$E2E_PROGRAM" 2>/dev/null || fail "closing the scene ended the program"
echo "window manager's close hides the scene"
e2e_wait_pixel "$E2E_TMP/entry2.png" 150 150 "0 255 0" || fail "the entry screen is not back"
e2e_moodscreen_picture_button
scene=$(e2e_wait_role Form2) || fail "the scene did not come back"
scene_shown "$scene"
echo "the next press shows the scene again, above the entry screen"
e2e_moodscreen_close_scene
e2e_wait_exit 5 || fail "X did not end the program"
wait "$E2E_PROGRAM" || fail "moodscreen: exit status $?"
E2E_PROGRAM=
echo "PASS"
