#!/usr/bin/env bash
# A broken session bus: a listener that accepts and never answers (named by the address, or as
# the runtime folder's "bus"), one that authenticates and then never answers, and a runtime
# folder's "bus" that libdbus does not trust (another user's socket, a link to a socket); and
# addresses that would start a program (autolaunch:, unixexec:). Each program shows its window
# within seconds, without the bus, and starts no process (Qt's bus library would launch a bus
# daemon for an untrusted one, and run what unixexec: names).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log"; exit 1; }
command -v strace >/dev/null || { echo "SKIP: strace is not installed"; exit 77; }
e2e_start_x 1024x768

# A listener that accepts every connection and never reads or writes: until this script ends.
silent() {  # SOCKET-PATH
  /usr/bin/python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1]); s.listen(16)
held = []
while True:
    held.append(s.accept()[0])
' "$1" &
  listeners+=($!)
  e2e_wait_until 5 test -S "$1" || fail "the listener did not start"
}
# A listener that takes the authentication (OK), then reads every call and answers none.
half() {  # SOCKET-PATH
  /usr/bin/python3 -c '
import socket, sys, threading
def serve(c):
    got = b""
    while b"\r\n" not in got:
        data = c.recv(4096)
        if not data:
            return
        got += data
    c.sendall(b"OK 0123456789abcdef0123456789abcdef\r\n")
    while c.recv(4096):
        pass
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1]); s.listen(16)
while True:
    threading.Thread(target=serve, args=(s.accept()[0],), daemon=True).start()
' "$1" &
  listeners+=($!)
  e2e_wait_until 5 test -S "$1" || fail "the half-answering listener did not start"
}
listeners=()
cases=0
trap 'kill "${listeners[@]}" 2>/dev/null || true; e2e_stop' EXIT

# Runs PROGRAM with the environment given under strace; its window must show within 10 s, and it
# must start no process.
bus_case() {  # LABEL PROGRAM WINDOW-REGEX ENV...
  local label=$1 program=$2 window=$3 log
  shift 3
  log="$E2E_TMP/case-$((++cases)).strace"
  e2e_wait_window_gone "$window" || fail "$label: the last case's window stayed"
  e2e_run env -u DBUS_SESSION_BUS_ADDRESS "$@" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -e trace=process -o "$log" "$program"
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$window" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && break
    kill -0 "$E2E_PROGRAM" 2>/dev/null || fail "$label: ended"
    sleep 0.1
  done
  [ -n "$id" ] || fail "$label: no window within 10 s"
  pkill -TERM -P "$E2E_PROGRAM" || true  # the program, under strace
  wait "$E2E_PROGRAM" || true
  E2E_PROGRAM=
  local found
  found=$(python3 "$(dirname "$0")/process_starts.py" "$log")
  [ -z "$found" ] || { echo "$found"; fail "$label started a process"; }
  echo "$label: window shown, no process started"
}

mkdir -p "$E2E_TMP/silent" "$E2E_TMP/foreign" "$E2E_TMP/linked"
chmod 700 "$E2E_TMP/silent" "$E2E_TMP/linked"
silent "$E2E_TMP/silent/bus"
silent "$E2E_TMP/foreign/bus"
chmod 755 "$E2E_TMP/foreign"
foreign=nobody
[ "$(id -u)" = 0 ] || foreign=""
[ -z "$foreign" ] || chown "$foreign" "$E2E_TMP/foreign/bus"
ln -s "$E2E_TMP/silent/bus" "$E2E_TMP/linked/bus"
mkdir -p "$E2E_TMP/half"
chmod 700 "$E2E_TMP/half"
half "$E2E_TMP/half/bus"
ran="$E2E_TMP/unixexec-ran"

for program in vote moodscreen; do
  window='Голосование'
  [ $program = moodscreen ] && window='^Moodscreen$'
  bus_case "$program, an address whose bus never answers" "$build/$program/$program" "$window" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/silent/bus" XDG_RUNTIME_DIR="$E2E_TMP/silent"
  bus_case "$program, a runtime bus that never answers" "$build/$program/$program" "$window" \
    XDG_RUNTIME_DIR="$E2E_TMP/silent"
  bus_case "$program, a runtime bus that is a link" "$build/$program/$program" "$window" \
    XDG_RUNTIME_DIR="$E2E_TMP/linked"
  bus_case "$program, a bus that authenticates and never answers" "$build/$program/$program" \
    "$window" DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/half/bus" XDG_RUNTIME_DIR="$E2E_TMP/half"
  bus_case "$program, a runtime bus that authenticates and never answers" \
    "$build/$program/$program" "$window" XDG_RUNTIME_DIR="$E2E_TMP/half"
  for address in autolaunch: "autolaunch:;unix:path=$E2E_TMP/silent/bus" \
    "unixexec:path=/usr/bin/touch,argv0=touch,argv1=$ran" \
    "unix:path=$E2E_TMP/silent/bus;unixexec:path=/usr/bin/touch,argv0=touch,argv1=$ran"; do
    bus_case "$program, the address $address" "$build/$program/$program" "$window" \
      DBUS_SESSION_BUS_ADDRESS="$address" XDG_RUNTIME_DIR="$E2E_TMP/silent"
    [ ! -e "$ran" ] || fail "$program ran what $address names"
  done
  if [ -n "$foreign" ]; then
    bus_case "$program, another user's runtime bus" "$build/$program/$program" "$window" \
      XDG_RUNTIME_DIR="$E2E_TMP/foreign"
  fi
done
[ -n "$foreign" ] || echo "another user's socket not tried: only root can give a socket away"
echo "PASS"
