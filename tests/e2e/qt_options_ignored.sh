#!/usr/bin/env bash
# Both programs take no arguments: started with Qt's own options (a style sheet to apply, another
# platform, one that does not exist) each opens no file named on its command line and shows its
# normal window on the X server.
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v strace >/dev/null || fail "strace is not installed"
e2e_start_x 1024x768
sheet=$E2E_TMP/magenta.qss
# A colour nothing of the programs draws (a text cursor over green inverts to pure magenta).
echo '* { background: rgb(250, 0, 250); color: rgb(250, 0, 250); }' >"$sheet"

check() {  # PROGRAM WAIT-COMMAND OPTION...
  local program=$1 wait=$2; shift 2
  local log=$E2E_TMP/$program.strace
  e2e_run strace -f -e trace=%file -o "$log" "$build/$program/$program" "$@"
  local window
  window=$($wait) || fail "$program $*: no window on the X server"
  ${program}_drawn "$E2E_TMP/shot.png" || fail "$program $*: the window is not drawn"
  if convert "$E2E_TMP/shot.png" -format %c histogram:info:- | grep -qi '#FA00FA'; then
    fail "$program $*: the style sheet was applied"
  fi
  # The name appears in the execve line only: no call looks the file up or opens it.
  if grep -v ' execve(' "$log" | grep -q "magenta.qss"; then
    fail "$program $*: looked at the style sheet"
  fi
  kill "$(pgrep -P "$E2E_PROGRAM" -x "$program")"  # strace then ends with it
  wait "$E2E_PROGRAM" 2>/dev/null || true
  E2E_PROGRAM=
  echo "$program $*: normal window, nothing opened"
}

vote_window() { e2e_wait_window '^Голосование по вопросу:'; }
moodscreen_window() { e2e_wait_role Form1; }
# The screen once the window is drawn, into FILE: the entry screen's first box has a blinking
# cursor, so there a pixel of the drawn box instead of a still screen.
vote_drawn() { e2e_wait_drawn "$1"; }
moodscreen_drawn() { e2e_wait_pixel "$1" 150 150 "0 255 0"; }
for program in vote moodscreen; do
  check $program ${program}_window -stylesheet "$sheet"
  check $program ${program}_window -stylesheet="$sheet" -platform offscreen
  check $program ${program}_window -platform nosuchplatform -style nosuchstyle
done
echo "PASS"
