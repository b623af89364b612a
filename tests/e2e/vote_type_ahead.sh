#!/usr/bin/env bash
# Keys typed through XTest in one burst (xdotool --delay 0, within a millisecond), the first of
# them opening the correction dialog, go where they would have gone had the dialog been there at
# once: keys for the dialog close it, the digits after it count. Without a window manager, where
# the keyboard is handed over by the program alone. Each burst is checked by its exact count of
# "Да": as many take-backs as its votes leave no orange bar, one fewer leaves it standing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log"; exit 1; }
e2e_start_x 1024x768
# burst | votes of "Да" it leaves, all after anything Ctrl+Z cannot take back
cases=(
  "1 ctrl+2 Escape 2 2 2|3"
  "ctrl+2 Return 2|1"
  "2 ctrl+2 Escape ctrl+2 Escape 2|2"
)
for c in "${cases[@]}"; do
  IFS='|' read -r burst votes <<<"$c"
  e2e_run "$build/vote/vote"
  window=$(e2e_wait_window 'Голосование')
  e2e_wait_focus "$window" || fail "the tally window did not take the keyboard"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  chart_area="${WIDTH}x$((HEIGHT - 110))+${X}+${Y}"
  e2e_wait_drawn "$E2E_TMP/screen.png"
  none=$(e2e_count_colour "$E2E_TMP/screen.png" "$chart_area" "rgb(255,128,0)")
  xdotool key --delay 0 $burst
  e2e_answers "$window" || fail "$burst: vote does not answer"
  e2e_wait_window_gone '^правка значения' || fail "$burst: the dialog stayed open"
  e2e_wait_focus "$window" || fail "$burst: the keyboard did not come back"
  e2e_answers "$window" || fail "$burst: vote does not answer"
  e2e_wait_drawn "$E2E_TMP/screen.png"
  [ "$votes" -le 1 ] || xdotool key --delay 20 $(printf 'ctrl+z %.0s' $(seq $((votes - 1))))
  e2e_answers "$window" || fail "$burst: vote does not answer"
  e2e_wait_drawn "$E2E_TMP/screen.png"
  left=$(e2e_count_colour "$E2E_TMP/screen.png" "$chart_area" "rgb(255,128,0)")
  xdotool key ctrl+z
  e2e_answers "$window" || fail "$burst: vote does not answer"
  e2e_wait_drawn "$E2E_TMP/screen.png"
  gone=$(e2e_count_colour "$E2E_TMP/screen.png" "$chart_area" "rgb(255,128,0)")
  echo "$burst: orange pixels none $none, one vote left $left, none left $gone"
  [ "$left" -gt $((none + 2000)) ] || fail "$burst: fewer than $votes votes for \"Да\""
  [ "$gone" -le $((none + 200)) ] || fail "$burst: more than $votes votes for \"Да\""
  kill "$E2E_PROGRAM"
  e2e_wait_exit 5 || fail "vote did not end"
  wait "$E2E_PROGRAM" || true
  E2E_PROGRAM=
done
echo "PASS"
