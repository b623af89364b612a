#!/usr/bin/env bash
# Runs each program under strace with a session bus and without one (no address, no bus socket in
# the runtime folder, where Qt's D-Bus library would launch a bus daemon) and checks that it
# starts no process: one execve (the program itself), no fork, and every clone a thread.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v strace >/dev/null || fail "strace is not installed"
command -v dbus-daemon >/dev/null || fail "dbus-daemon is not installed"
e2e_start_x 1024x768
mkdir -p "$E2E_TMP/runtime"
chmod 700 "$E2E_TMP/runtime"

# Prints every process start in an strace log but the program's own.
process_starts() {  # LOG
  python3 "$(dirname "$0")/process_starts.py" "$1"
}

# Whether a client other than the one asking is on the bus: the program, the only one started.
connected() {  # BUS-ADDRESS
  [ "$(dbus-send --bus="$1" --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames | grep -c 'string ":')" -ge 2 ]
}
# The screen once the window is drawn: the entry screen's first box has a blinking cursor, so
# there a pixel of the drawn box instead of a still screen.
drawn() {  # PROGRAM
  case $(basename "$1") in
    moodscreen) e2e_wait_pixel "$E2E_TMP/screen.png" 150 150 "0 255 0" ;;
    *) e2e_wait_drawn "$E2E_TMP/screen.png" ;;
  esac
}

# Runs PROGRAM under strace with the given bus address ("" for none) until its window shows.
traced() {  # PROGRAM WINDOW-REGEX BUS-ADDRESS LABEL
  local log="$E2E_TMP/${4// /-}.strace" bus=(-u DBUS_SESSION_BUS_ADDRESS)
  [ -n "$3" ] && bus=(DBUS_SESSION_BUS_ADDRESS="$3")
  # LeakSanitizer cannot work under a tracer; the other tests look for leaks.
  e2e_run env "${bus[@]}" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -e trace=process -o "$log" "$1"
  e2e_wait_window "$2" >/dev/null || fail "$4: no window"
  # Qt reaches for the bus (screen readers, the desktop theme) as the window first shows: wait
  # until it is drawn, connected where there is a bus, and has started no thread or process for
  # a second (the trace still).
  drawn "$1" || fail "$4: the window is not drawn"
  if [ -n "$3" ]; then
    e2e_wait_until 10 connected "$3" || fail "$4: never connected to the bus"
  fi
  e2e_wait_steady -n 10 wc -l "$log" || fail "$4: the program kept starting threads"
  pkill -TERM -P "$E2E_PROGRAM" || true
  wait "$E2E_PROGRAM" || true
  E2E_PROGRAM=
  local found
  found=$(process_starts "$log")
  [ -z "$found" ] || { echo "$found"; fail "$4 started a process"; }
  echo "$4: no process started ($(grep -c 'CLONE_THREAD' "$log" || true) threads)"
}

dbus-daemon --session --nofork --nopidfile --address="unix:path=$E2E_TMP/runtime/test-bus" \
  --print-address=3 3>"$E2E_TMP/bus-address" >/dev/null 2>&1 &
bus=$!
trap 'kill "$bus" 2>/dev/null || true; e2e_stop' EXIT
e2e_wait_until 5 test -s "$E2E_TMP/bus-address" || fail "the session bus did not start"
address=$(head -n 1 "$E2E_TMP/bus-address")

for program in vote moodscreen; do
  window='Голосование'
  [ $program = moodscreen ] && window='^Moodscreen$'
  traced "$build/$program/$program" "$window" "" "$program without a bus"
  traced "$build/$program/$program" "$window" "$address" "$program with a bus"
done
kill "$bus"
wait "$bus" || true
echo "PASS"
