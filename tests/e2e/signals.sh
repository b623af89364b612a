#!/usr/bin/env bash
# Signals after votes are counted: a closed terminal (SIGHUP) and a pipe without a reader
# (SIGPIPE) end nothing, and the program goes on counting; SIGTERM and SIGINT end it as a close
# confirmed with Yes does (status 0), also while a modal dialog is open; a signal it has no use
# for keeps the system's meaning.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log"; exit 1; }
e2e_start_x 1024x768

# Counts on: a vote for "Да" changes the chart.
counts_on() {  # WINDOW WHAT
  kill -0 "$E2E_PROGRAM" 2>/dev/null || fail "vote ended $2"
  xdotool windowfocus --sync "$1" key 2 || fail "vote's window went $2"
  e2e_wait_change "$E2E_TMP/screen.png" || fail "no vote counted $2"
}

# "SIGNAL..." STATUS [modal]: votes, sends each signal but the last checking each time that the
# program still counts, then the last one, with the correction dialog open if asked, which must
# end it with STATUS.
vote_case() {
  local signals=($1) status=$2 modal=${3:-} window code=0 last
  last=${signals[-1]}
  e2e_run "$build/vote/vote"
  window=$(e2e_wait_window 'Голосование')
  e2e_wait_drawn "$E2E_TMP/screen.png"
  counts_on "$window" "at first"
  for signal in "${signals[@]:0:${#signals[@]}-1}"; do
    kill -"$signal" "$E2E_PROGRAM"
    counts_on "$window" "after SIG$signal"
  done
  if [ -n "$modal" ]; then
    xdotool key ctrl+2
    e2e_wait_window '^правка значения' >/dev/null || fail "no correction dialog"
  fi
  kill -"$last" "$E2E_PROGRAM"
  e2e_wait_exit 5 || fail "SIG$last did not end vote"
  wait "$E2E_PROGRAM" 2>/dev/null || code=$?
  E2E_PROGRAM=
  echo "vote: $1${modal:+, the correction dialog open} -> exit status $code"
  [ "$code" = "$status" ] || fail "vote ended with status $code after SIG$last, not $status"
}

vote_case "HUP PIPE TERM" 0
vote_case "INT" 0
vote_case "TERM" 0 modal
vote_case "HUP USR1" 138  # 128 + SIGUSR1: the system's meaning

# The reaction display: the same for a closed terminal and a termination request.
e2e_run "$build/moodscreen/moodscreen"
e2e_wait_role Form1 >/dev/null
kill -HUP "$E2E_PROGRAM"
kill -PIPE "$E2E_PROGRAM"
e2e_moodscreen_counts 4 5 6
e2e_moodscreen_picture_button
e2e_wait_role Form2 >/dev/null || fail "moodscreen no longer answers after SIGHUP and SIGPIPE"
kill -TERM "$E2E_PROGRAM"
e2e_wait_exit 5 || fail "SIGTERM did not end moodscreen"
code=0
wait "$E2E_PROGRAM" || code=$?
E2E_PROGRAM=
[ "$code" = 0 ] || fail "moodscreen ended with status $code after SIGTERM"
echo "moodscreen: HUP PIPE TERM -> exit status 0"
echo "PASS"
