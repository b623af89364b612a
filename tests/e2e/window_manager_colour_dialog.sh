#!/usr/bin/env bash
# Under a real window manager in Xvfb (openbox, or the one named as the second argument:
# fluxbox): when the colour dialog closes, the keyboard is back in the settings window, on the
# control that opened the dialog, so the next key typed goes there and counts no vote. Cases: the
# question's colour from its edit (Ctrl+Shift+C, then OK) and a colour cell from the grid (Right
# into the colour column, then Esc).
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
wm=${2:-openbox}
command -v "$wm" >/dev/null || fail "$wm is not installed (scripts/setup test installs it)"
e2e_start_x 1024x768
"e2e_start_$wm" || fail "$wm did not start"

focused_on() { [ "$(xdotool getwindowfocus)" = "$1" ] && [ "$(xdotool getactivewindow)" = "$1" ]; }
# How many pixels of the settings window's client area differ between two screenshots.
settings_difference() {  # FILE FILE
  local changed
  changed=$(compare -metric AE -crop "${WIDTH}x$HEIGHT+$X+$Y" "$1" "$2" null: 2>&1 || true)
  echo "${changed%% *}"
}
# The settings window drawn and still, but for a blinking text cursor (at most 40 pixels); leaves
# the last screenshot in FILE.
settings_changed() { [ "$(settings_difference "$1" "$2")" -gt 40 ]; }  # FILE FILE
settings_still() { e2e_wait_still "$1" e2e_screenshot settings_changed; }  # FILE
typed_into_settings() {  # FILE: more changed than a cursor's blinking
  e2e_screenshot "$E2E_TMP/now.png"
  [ "$(settings_difference "$1" "$E2E_TMP/now.png")" -gt 80 ]
}

e2e_run "$build/vote/vote"
tally=$(e2e_wait_window '^Голосование по вопросу:')
e2e_activate "$tally"
xdotool key ctrl+comma
settings=$(e2e_wait_window '^Настройки$')
e2e_wait_until 5 focused_on "$settings" || fail "the settings window did not get the keyboard"
e2e_client_geometry "$settings"

# case: the control | the key that opens the dialog from it | the key that closes the dialog
cases=(
  "grid|Right|Escape"
  "question|ctrl+shift+c|Return"
)
for case in "${cases[@]}"; do
  IFS='|' read -r control open close <<<"$case"
  if [ "$control" = question ]; then
    e2e_vote_question_edit  # a click into the question's edit
  else
    # The caption cell of the first answer (the grid at 16, 24, its rows 24 high).
    xdotool mousemove $((X + 60)) $((Y + 24 + 36)) click 1
  fi
  e2e_wait_until 5 focused_on "$settings" || fail "$control: the settings window lost the keyboard"
  xdotool key "$open"
  dialog=$(e2e_wait_window '^Цвет$') || fail "$control: $open opened no colour dialog"
  e2e_wait_until 5 focused_on "$dialog" || fail "$control: the dialog did not get the keyboard"
  xdotool key "$close"
  e2e_wait_window_gone '^Цвет$' || fail "$control: $close did not close the dialog"
  e2e_wait_until 5 focused_on "$settings" \
    || fail "$control: after $close the keyboard is in $(xdotool getwindowfocus), not in the" \
      "settings window ($settings; the tally window is $tally)"
  settings_still "$E2E_TMP/before.png" || fail "$control: the settings window kept changing"
  # Characters go to the control: the question's edit takes them, the grid opens its editor with
  # them. In the tally window they would count votes.
  xdotool type 22222
  e2e_wait_until 5 typed_into_settings "$E2E_TMP/before.png" \
    || fail "$control: the keys typed after the dialog did not reach the settings window"
  [ "$control" != grid ] || xdotool key Escape  # the cell's editor closes, the count unchanged
  echo "$control: after $close the keyboard is back in the settings window, on the $control"
done
echo "PASS"
