#!/usr/bin/env bash
# X displays of each colour depth Xvfb offers. At 15, 16, 24 and 30 bits both programs show their
# windows and take typing into their boxes (a line edit draws its cursor); at 8 bits, where Qt has
# no buffer for a window, each ends at once with status 1 and one line of its own, not a crash.
set -euo pipefail
if [ -z "${2:-}" ]; then
  for depth in 8 15 16 24 30; do bash "$0" "$1" "$depth"; done
  echo "PASS"
  exit 0
fi
source "$(dirname "$0")/lib.sh"
build=$1
depth=$2
fail() { echo "FAIL ($depth bits): $*"; cat "$E2E_TMP/program.log"; exit 1; }
e2e_start_x 1024x768 "$depth"

for program in vote moodscreen; do
  QT_QPA_PLATFORM=xcb "$build/$program/$program" >"$E2E_TMP/program.log" 2>&1 &
  E2E_PROGRAM=$!
  if [ "$depth" -lt 15 ]; then
    e2e_wait_exit 10 || fail "$program did not end"
    code=0
    wait "$E2E_PROGRAM" || code=$?
    E2E_PROGRAM=
    [ "$code" = 1 ] || fail "$program ended with status $code"
    said=$(grep -v '^QStandardPaths' "$E2E_TMP/program.log" || true)
    [ "$(printf '%s\n' "$said" | grep -c .)" = 1 ] || fail "$program ended without one line of its own"
    echo "$program at $depth bits: refused: $said"
    continue
  fi
  if [ $program = vote ]; then
    id=$(e2e_wait_window 'Голосование') || fail "no tally window"
    timeout 10 xdotool windowfocus --sync "$id" key 1 2 ctrl+comma
    settings=$(e2e_wait_window '^Настройки$') || fail "no settings window"
    eval "$(xdotool getwindowgeometry --shell "$settings")"
    e2e_vote_question_edit
    xdotool type "Да"
    e2e_answers "$settings" || fail "the settings window does not answer after typing"
  else
    id=$(e2e_wait_window '^Moodscreen$') || fail "no entry screen"
    timeout 10 xdotool windowfocus --sync "$id" key ctrl+a type 3
    e2e_answers "$id" || fail "the entry screen does not answer after typing"
  fi
  kill -0 "$E2E_PROGRAM" 2>/dev/null || fail "$program died"
  kill -TERM "$E2E_PROGRAM"
  e2e_wait_exit 10 || fail "$program did not end on SIGTERM"
  wait "$E2E_PROGRAM" || true
  E2E_PROGRAM=
  echo "$program at $depth bits: shown, typed into"
done
