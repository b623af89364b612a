#!/usr/bin/env bash
# Limits on threads (ulimit -u, as an unprivileged user: root is not held to it), on open files
# (-n) and on the stack (-s, which sets the hard limit too). Under each, vote either shows its
# window, counts, and opens and paints its settings window within seconds, or ends at once with
# status 1 and one line of its own; it never hangs and never dies of a signal. moodscreen the
# same with its entry screen.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log"; exit 1; }
if ldd "$build/vote/vote" | grep -q libasan; then
  echo "SKIP: AddressSanitizer's own threads and descriptors take part in these limits"
  exit 77
fi
user=nobody
if [ "$(id -u)" = 0 ]; then
  id "$user" >/dev/null 2>&1 || { echo "SKIP: no user $user to run as"; exit 77; }
  as_user=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups)
  busy=$( (ps -u "$user" -L --no-headers 2>/dev/null || true) | wc -l)  # the user's threads already running
else
  as_user=()
  busy=$(ps -u "$(id -u)" -L --no-headers | wc -l)
fi
e2e_start_x 1024x768
chmod 755 "$E2E_TMP"

# Waits for the program to show a window painted in more than one colour, or to end; prints the
# window's id, or nothing when it ended.
shown_or_ended() {
  local id
  for _ in $(seq 100); do
    kill -0 "$E2E_PROGRAM" 2>/dev/null || return 0
    id=$(xdotool search --onlyvisible --pid "$E2E_PROGRAM" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ] && import -window "$id" "$E2E_TMP/shot.png" 2>/dev/null &&
      [ "$(convert "$E2E_TMP/shot.png" -format %k info:)" -gt 1 ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  fail "$what: neither a painted window nor an end within 10 s"
}

limited() {  # PROGRAM "ULIMIT-OPTION VALUE"
  local name id code=0
  name=$(basename "$1")
  what="$name with ulimit $2"
  rm -rf "$E2E_TMP/home"
  mkdir -p "$E2E_TMP/home"
  [ ${#as_user[@]} -gt 0 ] && chown "$user" "$E2E_TMP/home"
  local option=${2%% *} value=${2#* }
  [ "$option" = -u ] && value=$((value + busy))
  (
    ulimit "$option" "$value"
    LANG=C.UTF-8 HOME="$E2E_TMP/home" QT_QPA_PLATFORM=xcb exec "${as_user[@]}" "$1"
  ) >"$E2E_TMP/program.log" 2>&1 &
  E2E_PROGRAM=$!
  id=$(shown_or_ended)
  if [ -z "$id" ]; then
    wait "$E2E_PROGRAM" || code=$?
    E2E_PROGRAM=
    [ "$code" = 1 ] || fail "$what: ended with status $code"
    local said
    said=$(grep -v '^QStandardPaths' "$E2E_TMP/program.log" || true)
    [ "$(printf '%s\n' "$said" | grep -c .)" = 1 ] || fail "$what: ended without one line of its own"
    echo "$what: ended with status 1: $said"
    return 0
  fi
  if [ "$name" = vote ]; then
    timeout 10 xdotool windowfocus --sync "$id" key 1 2 2 ctrl+comma
    e2e_wait_window '^Настройки$' >/dev/null || fail "$what: no settings window"
  else
    timeout 10 xdotool windowfocus --sync "$id" key ctrl+a type 3
    xdotool key Return
    e2e_wait_role Form2 >/dev/null || fail "$what: no result scene"
  fi
  kill -0 "$E2E_PROGRAM" 2>/dev/null || fail "$what: died"
  kill -TERM "$E2E_PROGRAM"
  e2e_wait_exit 5 || fail "$what: SIGTERM did not end it"
  wait "$E2E_PROGRAM" || true
  E2E_PROGRAM=
  echo "$what: shown, counted, every window opened"
}

for limit in "-u 1" "-u 3" "-u 4" "-u 5" "-u 8" "-n 8" "-n 12" "-n 16" "-s 64" "-s 88" "-s 256"; do
  limited "$build/vote/vote" "$limit"
  limited "$build/moodscreen/moodscreen" "$limit"
done
echo "PASS"
