#!/usr/bin/env bash
# Where the session names no runtime folder (XDG_RUNTIME_DIR unset), Qt makes TMPDIR/runtime-USER
# and warns about it as it starts: each program makes no folder and prints nothing there. With
# the work-around switched off (the last case) Qt's folder and warning come back, which shows
# whether the running Qt still needs it.
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
e2e_start_x 1024x768

check() {  # PROGRAM WAIT-COMMAND SWITCHED-OFF
  local program=$1 wait=$2 off=$3 tmp=$E2E_TMP/tmp-$1-${3:-on}
  mkdir -p "$tmp"
  e2e_run env -u XDG_RUNTIME_DIR TMPDIR="$tmp" VOTETOOLS_QT_WORKAROUNDS_OFF="$off" \
    "$build/$program/$program"
  $wait >/dev/null || fail "$program: no window"
  kill "$E2E_PROGRAM"; wait "$E2E_PROGRAM" 2>/dev/null || true
  E2E_PROGRAM=
  made=$(cd "$tmp" && find . -mindepth 1)
  said=$(grep -i 'runtime' "$E2E_TMP/program.log" || true)
  if [ -z "$off" ]; then
    [ -z "$made" ] || fail "$program made $made in TMPDIR"
    [ -z "$said" ] || fail "$program printed: $said"
    echo "$program: no folder made, nothing printed"
  else
    [ -n "$made" ] && [ -n "$said" ] && echo "$program, $off off: Qt made $made and said: $said" ||
      echo "$program, $off off: this Qt makes no runtime folder: the work-around is not needed"
  fi
}

vote_window() { e2e_wait_window '^Голосование по вопросу:'; }
moodscreen_window() { e2e_wait_role Form1; }
for program in vote moodscreen; do
  check $program ${program}_window ""
  check $program ${program}_window runtime-folder
done
echo "PASS"
