#!/usr/bin/env bash
# Runs each program through a short session under strace and checks that it keeps nothing and
# talks to no one: no file created or opened for writing but the system libraries' own caches and
# runtime files named below, no socket but the display's and the desktop session's buses, no
# connection to any network address, and the (empty) home folder still empty at the end.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v strace >/dev/null || fail "strace is not installed"
e2e_start_x 1024x768
uid=$(id -u)

# Where a file may be written, as extended regular expressions on the whole path. Calls that
# fail create nothing and are not counted: Qt's settings, kept away at /proc/self/no-settings,
# try to make that folder and cannot, as Qt cannot make a runtime folder in TMPDIR, sent to
# /dev/null where the session names none. The sanitizer runtime only reads (/proc/self/maps).
allowed_writes=(
  # fontconfig's own cache, written under the home when the system's cache misses a font.
  "$E2E_TMP/home/\.cache(/fontconfig(/.*)?)?"
)
# Which local sockets may be reached, as extended regular expressions on the address.
allowed_sockets=(
  # The X display: its socket in the file system or in the abstract namespace.
  "@?/tmp/\.X11-unix/X[0-9]+"
  # The desktop session's D-Bus bus and the accessibility bus it hands out (none under the
  # tests, which set DBUS_SESSION_BUS_ADDRESS=disabled:).
  "@?/run/user/$uid/bus" "@?/run/user/$uid/at-spi/bus.*" "@?/tmp/dbus-.*"
  # glibc's name service cache, asked for the user's entry; absent here, so the call fails.
  "/(var/)?run/nscd/socket"
)

# Prints every violation found in an strace log.
violations() {  # LOG
  ALLOWED_WRITES=$(printf '%s\n' "${allowed_writes[@]}") \
    ALLOWED_SOCKETS=$(printf '%s\n' "${allowed_sockets[@]}") \
    python3 "$(dirname "$0")/strace_violations.py" "$1"
}

# Runs PROGRAM under strace through SESSION (a function), which ends it, then checks the log.
traced() {  # NAME PROGRAM SESSION EXIT-STATUS
  local name=$1 program=$2 session=$3 status=$4 log="$E2E_TMP/$1.strace"
  rm -rf "$E2E_TMP/home"
  # LeakSanitizer cannot work under a tracer (it fails the exit); the other tests look for leaks.
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 e2e_run strace -f -e trace=%file,%network,%desc -o "$log" "$program"
  $session
  e2e_wait_exit 10 || fail "$name did not end"
  local code=0
  wait "$E2E_PROGRAM" || code=$?
  [ "$code" -eq "$status" ] || fail "$name: exit status $code"
  E2E_PROGRAM=
  local found
  found=$(violations "$log")
  [ -z "$found" ] || { echo "$found"; fail "$name wrote files or used sockets it must not"; }
  # The home folder holds nothing but the allowed caches.
  local left
  left=$(cd "$E2E_TMP/home" && find . -mindepth 1 | grep -Ev '^\./\.cache(/fontconfig(/.*)?)?$' || true)
  [ -z "$left" ] || { echo "$left"; fail "$name left files in its home folder"; }
  echo "$name: $(grep -c '' "$log") calls traced, nothing kept, no one called"
}

vote_session() {
  local window
  window=$(e2e_wait_window 'Голосование')
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
  e2e_wait_drawn "$E2E_TMP/tally.png"
  e2e_vote_answer 1 4
  e2e_wait_change "$E2E_TMP/tally.png"
  e2e_vote_answer 3 4
  e2e_vote_settings
  local settings
  settings=$(e2e_wait_window '^Настройки$')
  eval "$(xdotool getwindowgeometry --shell "$settings")"
  e2e_vote_question_edit
  xdotool type "Question"
  e2e_vote_question_colour
  e2e_wait_window '^Цвет$' >/dev/null
  e2e_wait_drawn "$E2E_TMP/colours.png"
  xdotool key Escape
  e2e_wait_window_gone '^Цвет$'
  # The first bar (one vote) opens the correction dialog; its OK closes it.
  xdotool windowraise "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  e2e_vote_first_bar
  local dialog
  [ -n "${E2E_SHOTS:-}" ] && e2e_screenshot "$E2E_SHOTS/strace-vote.png"
  dialog=$(e2e_wait_window '^правка значения')
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  e2e_vote_correction_ok
  e2e_wait_window_gone '^правка значения'
  # No window manager here to pass a close request on: end it from outside, as a logout does.
  kill -TERM "$(pgrep -P "$E2E_PROGRAM" -x vote)"
}

moodscreen_session() {
  e2e_wait_role Form1 >/dev/null
  e2e_wait_pixel "$E2E_TMP/entry.png" 150 150 "0 255 0"  # the first box drawn
  e2e_moodscreen_counts 12 5 3
  e2e_moodscreen_picture_button
  e2e_wait_role Form2 >/dev/null
  e2e_wait_drawn "$E2E_TMP/scene.png"
  e2e_moodscreen_close_scene
}

traced vote "$build/vote/vote" vote_session 0  # SIGTERM ends it as a confirmed close does
traced moodscreen "$build/moodscreen/moodscreen" moodscreen_session 0
echo "PASS"
