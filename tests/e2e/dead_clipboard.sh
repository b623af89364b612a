#!/usr/bin/env bash
# A clipboard whose owner takes requests and never answers them (a program that hangs with
# something copied): a paste into a text box of either program is given up, and the program
# answers the window manager's ping at once after each, instead of freezing while Qt waits (15 s
# a paste). Ctrl+V, Shift+Insert and the text box's context menu, in vote's settings window and in
# moodscreen's entry screen.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log"; exit 1; }
e2e_start_x 1024x768
/usr/bin/python3 "$(dirname "$0")/tools/dead_clipboard.py" >"$E2E_TMP/owner.log" 2>&1 &
E2E_HELPERS+=($!)
e2e_wait_until 10 grep -q owner "$E2E_TMP/owner.log" || fail "the test's clipboard owner did not start"
pastes() {  # WINDOW: each way of pasting into the text box that has the keyboard
  local how
  for how in "key ctrl+v" "key shift+Insert" "click 3" "key ctrl+v"; do
    xdotool $how
    e2e_answers "$1" 2 || fail "$how: no answer within 2 s of the paste"
    echo "  $how: answered"
  done
}

e2e_run "$build/vote/vote"
tally=$(e2e_wait_window '^Голосование по вопросу:')
e2e_wait_focus "$tally" || fail "the tally window did not take the keyboard"
xdotool key ctrl+comma
settings=$(e2e_wait_window '^Настройки$')
e2e_wait_focus "$settings" || fail "the settings window did not take the keyboard"
e2e_client_geometry "$settings"
e2e_vote_question_edit
e2e_answers "$settings" || fail "vote does not answer"
echo "vote, the question's box:"
pastes "$settings"
kill "$E2E_PROGRAM"; wait "$E2E_PROGRAM" || true; E2E_PROGRAM=

e2e_run "$build/moodscreen/moodscreen"
entry=$(e2e_wait_role Form1)
xdotool mousemove 120 174 click 1
e2e_wait_focus "$entry" || fail "the entry screen did not take the keyboard"
echo "moodscreen, the first box:"
pastes "$entry"
echo "PASS"
