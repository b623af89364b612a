#!/usr/bin/env bash
# Without a window manager (a kiosk, a projector's PC), a dialog the tally window opened gives the
# keyboard back to it when it closes: a digit typed as soon as the program answers counts. Each
# way of closing adds one vote for "Да"; at the end as many take-backs as votes leave no orange
# bar, one fewer leaves it standing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log"; exit 1; }
e2e_start_x 1024x768
e2e_run "$build/vote/vote"
window=$(e2e_wait_window 'Голосование')
e2e_wait_focus "$window" || fail "the tally window did not take the keyboard"
eval "$(xdotool getwindowgeometry --shell "$window")"
chart_area="${WIDTH}x$((HEIGHT - 110))+${X}+${Y}"
orange() { e2e_count_colour "$1" "$chart_area" "rgb(255,128,0)"; }
e2e_wait_drawn "$E2E_TMP/screen.png"
none=$(orange "$E2E_TMP/screen.png")
close_request() { /usr/bin/python3 "$(dirname "$0")/tools/close_request.py" "$window"; }

# case: what opens the dialog | its title | the keys that close it
# The correction's OK comes first: it clears what Ctrl+Z can take back.
cases=(
  "xdotool key ctrl+2|^правка значения|Return"
  "xdotool key ctrl+2|^правка значения|Escape"
  "close_request|^Vote$|Escape"
  "xdotool key F11 ctrl+2|^правка значения|Escape"
)
for c in "${cases[@]}"; do
  IFS='|' read -r open title keys <<<"$c"
  $open
  dialog=$(e2e_wait_window "$title") || fail "$open opened no dialog"
  e2e_wait_focus "$dialog" || fail "$open: the dialog did not take the keyboard"
  xdotool key $keys
  e2e_wait_window_gone "$title" || fail "$open, $keys: the dialog stayed"
  e2e_answers "$window" || fail "vote does not answer"
  focus=$(xdotool getwindowfocus)
  [ "$focus" = "$window" ] || fail "$open, $keys: the keyboard went to $focus, not the tally window"
  xdotool key 2
  echo "$open, $keys: the keyboard is back"
done
xdotool key F11  # back from the presentation
e2e_answers "$window" || fail "vote does not answer"
e2e_wait_drawn "$E2E_TMP/screen.png"
xdotool key --delay 20 $(printf 'ctrl+z %.0s' $(seq $((${#cases[@]} - 1))))
e2e_answers "$window" || fail "vote does not answer"
e2e_wait_drawn "$E2E_TMP/screen.png"
left=$(orange "$E2E_TMP/screen.png")
xdotool key ctrl+z
e2e_answers "$window" || fail "vote does not answer"
e2e_wait_drawn "$E2E_TMP/screen.png"
gone=$(orange "$E2E_TMP/screen.png")
echo "orange pixels: none $none, one vote left $left, none left $gone"
[ "$left" -gt $((none + 2000)) ] || fail "fewer than ${#cases[@]} digits counted"
[ "$gone" -le $((none + 200)) ] || fail "more than ${#cases[@]} digits counted"
echo "PASS"
