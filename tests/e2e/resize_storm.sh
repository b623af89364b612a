#!/usr/bin/env bash
# Storms every window of both programs with resize requests, as a window manager that ignores
# size hints (or any client) may send them: 1 x 1, 30 x 768 and other sizes no layout can take,
# in quick bursts and one at a time; in the colour dialog, whose fields divide by their size,
# with clicks and drags between them. The program must
# survive each and still answer.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
e2e_start_x 1024x768
RANDOM=7

alive() {  # WHAT
  kill -0 "$E2E_PROGRAM" 2>/dev/null || { cat "$E2E_TMP/program.log"; fail "died during $1"; }
}

# The program has handled what came before: it answers a ping (and has not ended).
answers() {  # WHAT
  alive "$1"
  e2e_answers "$id" || { alive "$1"; fail "no answer after $1"; }
}

storm() {  # WINDOW-ID WHAT [clicks]
  local id=$1 sizes=("1 1" "30 768" "80 768" "768 30" "1 768" "768 1" "2 2" "3 40" "2000 1500")
  local i
  for _ in 1 2 3; do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    local width=$WIDTH height=$HEIGHT x=$X y=$Y
    for size in "${sizes[@]}"; do xdotool windowsize "$id" $size; done  # a burst
    for size in "${sizes[@]}" "$((RANDOM % 60 + 1)) $((RANDOM % 900 + 1))"; do
      xdotool windowsize "$id" $size
      answers "$2 at $size"  # one at a time: each handled before the next
      # Clicks and drags where the controls were, now squeezed or cut off.
      [ "${3:-}" = clicks ] && for i in 1 2; do
        xdotool mousemove $((x + RANDOM % 40)) $((y + RANDOM % 200)) mousedown 1 \
          mousemove $((x + RANDOM % 300)) $((y + RANDOM % 300)) mouseup 1
      done
      alive "$2 at $size"
    done
    xdotool windowsize "$id" "$width" "$height"
    answers "$2"
  done
  echo "$2: survived"
}

# The tally console: the tally window, the settings window, the colour dialog, the correction
# dialog.
e2e_run "$build/vote/vote"
tally=$(e2e_wait_window 'Голосование')
e2e_wait_drawn "$E2E_TMP/tally.png"
storm "$tally" "the tally window"
eval "$(xdotool getwindowgeometry --shell "$tally")"
e2e_vote_answer 1 4  # a vote for answer 1
e2e_vote_settings
settings=$(e2e_wait_window '^Настройки$')
storm "$settings" "the settings window"
eval "$(xdotool getwindowgeometry --shell "$settings")"
# The question's colour swatch opens the colour dialog, as a colour cell of the grid does.
e2e_vote_question_colour
colours=$(e2e_wait_window '^Цвет$')
e2e_wait_drawn "$E2E_TMP/colours.png"
eval "$(xdotool getwindowgeometry --shell "$colours")"
colour_width=$WIDTH colour_height=$HEIGHT
storm "$colours" "the colour dialog" clicks
xdotool windowsize "$colours" 30 768
e2e_wait_drawn "$E2E_TMP/colours-30x768.png"
xdotool windowsize "$colours" "$colour_width" "$colour_height"
e2e_wait_drawn "$E2E_TMP/colours.png"
xdotool key Escape
e2e_wait_window_gone '^Цвет$'
alive "the colour dialog's closing"
xdotool windowraise "$tally"
eval "$(xdotool getwindowgeometry --shell "$tally")"
e2e_vote_first_bar  # one vote
correction=$(e2e_wait_window '^правка значения')
e2e_wait_drawn "$E2E_TMP/correction.png"
storm "$correction" "the correction dialog"
eval "$(xdotool getwindowgeometry --shell "$correction")"
e2e_vote_correction_ok
e2e_wait_window_gone '^правка значения'
alive "the correction dialog's closing"
if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP"/colours*.png "$E2E_SHOTS/"; fi
kill -TERM "$E2E_PROGRAM"
wait "$E2E_PROGRAM" || true

# The reaction display: the entry screen, then the scene.
e2e_run "$build/moodscreen/moodscreen"
entry=$(e2e_wait_role Form1)
e2e_wait_pixel "$E2E_TMP/entry.png" 150 150 "0 255 0"  # the first box drawn
storm "$entry" "the entry screen"
e2e_moodscreen_counts 40
e2e_moodscreen_picture_button
scene=$(e2e_wait_role Form2)
e2e_wait_drawn "$E2E_TMP/scene.png"
storm "$scene" "the scene"
xdotool windowsize "$scene" 1024 768
e2e_wait_drawn "$E2E_TMP/scene.png"
e2e_moodscreen_close_scene  # X ends the program
e2e_wait_exit || fail "moodscreen did not end at its X"
code=0
wait "$E2E_PROGRAM" || code=$?
[ "$code" -eq 0 ] || fail "moodscreen: exit status $code"
E2E_PROGRAM=
echo "PASS"
