#!/usr/bin/env bash
# The Windows tally console under Wine on Xvfb, driven as a user would: clicks on "Да" and the
# digit keys count votes (its orange bar grows), Ctrl+Z takes one back, a click on a bar opens the
# correction dialog that sets the count, the settings window's "+" adds an answer (a third button
# on the panel), and Alt+F4 asks to close: No keeps the window, Yes ends the program.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
fail() { echo "FAIL: $*"; exit 1; }
wine_start "$1"
wine_launch "$build/vote.exe"

window=$(e2e_wait_window '^Голосование по вопросу:$')
wine_client "$window" 688 453
chart_area="${WIDTH}x$((HEIGHT - 110))+${X}+${Y}"
orange() { e2e_count_colour "$1" "$chart_area" "rgb(255,128,0)"; }
e2e_wait_drawn "$E2E_TMP/vote-start.png"
before=$(orange "$E2E_TMP/vote-start.png")

# Two clicks on "Да" (the right half of the panel), then "2" and keypad 2: four votes.
cp "$E2E_TMP/vote-start.png" "$E2E_TMP/vote-four.png"
for _ in 1 2; do
  e2e_vote_answer 3 4
  e2e_wait_change "$E2E_TMP/vote-four.png"
done
xdotool key 2 KP_2
e2e_wait_drawn "$E2E_TMP/vote-four.png"
four=$(orange "$E2E_TMP/vote-four.png")
[ "$four" -gt $((before + 2000)) ] || fail "the votes did not grow the bar ($before -> $four)"
cp "$E2E_TMP/vote-four.png" "$E2E_TMP/vote-undo.png"
xdotool key ctrl+z
e2e_wait_change "$E2E_TMP/vote-undo.png" || fail "Ctrl+Z changed nothing"

# A click on the "Да" bar opens its correction dialog; 0 typed into its edit (8, 16 in the
# 201 x 55 client area) and OK (152, 16) set the count, and the orange bar is gone.
xdotool mousemove $((X + WIDTH * 3 / 5)) $((Y + HEIGHT - 110 - 40)) click 1
dialog=$(e2e_wait_window '^правка значения: "Да"$')
wine_client "$dialog" 201 55
e2e_wait_drawn "$E2E_TMP/vote-correction.png"
xdotool mousemove $((X + 60)) $((Y + 26)) click 1 key ctrl+a type 0
xdotool mousemove $((X + 173)) $((Y + 28)) click 1
e2e_wait_window_gone '^правка значения'
wine_client "$window" 688 453
e2e_wait_drawn "$E2E_TMP/vote-corrected.png"
corrected=$(orange "$E2E_TMP/vote-corrected.png")
echo "orange pixels: at start $before, after four votes $four, the count set to 0: $corrected"
[ "$corrected" -lt $((four / 2)) ] || fail "the correction did not set the count"

# "?" opens the settings; "+" adds an answer, whose button then shares the panel with two others.
e2e_vote_settings
settings=$(e2e_wait_window '^Настройки$')
wine_client "$settings" 688 493
# Drawn once the grid shows the first answer's red (a text cursor blinks in the window).
e2e_wait_pixel "$E2E_TMP/vote-settings.png" $((X + 316)) $((Y + 60)) "255 0 0" ||
  fail "the settings were not drawn"
xdotool mousemove $((X + 656 + 11)) $((Y + 24 + 11)) click 1
xdotool key alt+F4  # Windows' way to close the active window: the settings
e2e_wait_window_gone '^Настройки$'
wine_client "$window" 688 453
# The panel now has three buttons: the middle one's caption (dark) at the panel's centre.
third() {
  e2e_screenshot "$E2E_TMP/vote-three.png"
  [ "$(e2e_count_colour "$E2E_TMP/vote-three.png" "60x20+$((X + WIDTH / 2 - 30))+$((Y + HEIGHT - 63))" \
    "rgb(0,0,0)")" -gt 0 ]
}
e2e_wait_until 10 third || fail "no third answer button"

# Alt+F4 on the main window: the question; No keeps the window, Yes ends the program.
focus_main() { xdotool mousemove $((X + 300)) $((Y + 10)) click 1; }
focus_main
xdotool key alt+F4
e2e_wait_window '^Vote$' >/dev/null
e2e_screenshot "$E2E_TMP/vote-close-question.png"
xdotool key n
e2e_wait_window_gone '^Vote$'
[ -n "$(xdotool search --onlyvisible --name '^Голосование по вопросу:$')" ] || fail "No closed it"
focus_main
xdotool key alt+F4
e2e_wait_window '^Vote$' >/dev/null
xdotool key y
e2e_wait_exit 15 || fail "Yes did not end the program"
if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP"/vote-*.png "$E2E_SHOTS/"; fi
echo "PASS"
