#!/usr/bin/env bash
# Starts each program under address-space limits from 128 MB up. Within seconds it either shows
# its window, painted, or ends with a message of its own; never hangs, never dies of a signal.
# A window that shows is then resized to 8192 x 8192, a size whose buffers do not fit the
# smaller limits: the program must go on and paint, and never paint without a buffer (which
# some of Qt's controls do not survive); at one limit the same for vote's colour dialog.
source "$(dirname "$0")/../../scripts/e2e-lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
if ldd "$build/vote/vote" | grep -q libasan; then
  echo "SKIP: AddressSanitizer reserves more address space than any limit here"
  exit 77
fi
e2e_start_x 1024x768

# Distinct colours in a screenshot of the window: an unpainted window shows one.
colours() {  # WINDOW-ID
  import -window "$1" "$E2E_TMP/shot.png" 2>/dev/null && convert "$E2E_TMP/shot.png" -format %k info:
}

# Waits until the program has handled what came before (it answers a ping); fails if it has
# ended, and says so if it does not answer within 10 s (its event loop stuck).
settled() {  # WINDOW WHAT
  local answered=0
  e2e_answers "$1" 2>"$E2E_TMP/ping.log" && answered=1
  kill -0 "$E2E_PROGRAM" 2>/dev/null || return 1
  [ "$answered" = 1 ] || { cat "$E2E_TMP/ping.log" "$E2E_TMP/program.log"; fail "$2 does not answer"; }
}
painted() { [ "$(colours "$1" || echo 0)" -gt 1 ]; }  # WINDOW

limited() {  # PROGRAM LIMIT-MB
  local name
  name=$(basename "$1")
  rm -rf "$E2E_TMP/home"
  mkdir -p "$E2E_TMP/home"
  (
    ulimit -v $(($2 * 1024))
    HOME="$E2E_TMP/home" QT_QPA_PLATFORM=xcb exec "$1"
  ) >"$E2E_TMP/program.log" 2>&1 &
  E2E_PROGRAM=$!
  local id="" code=0 painted=0
  for _ in $(seq 100); do
    if ! kill -0 "$E2E_PROGRAM" 2>/dev/null; then
      wait "$E2E_PROGRAM" || code=$?
      E2E_PROGRAM=
      [ "$code" -ge 1 ] && [ "$code" -lt 128 ] || { cat "$E2E_TMP/program.log"; fail "$name at $2 MB: exit status $code"; }
      [ -s "$E2E_TMP/program.log" ] || fail "$name at $2 MB ended without a message"
      echo "$name at $2 MB: ended with status $code: $(tail -n 1 "$E2E_TMP/program.log")"
      return 0
    fi
    id=$(xdotool search --onlyvisible --pid "$E2E_PROGRAM" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ] && [ "$(colours "$id" || echo 0)" -gt 1 ]; then painted=1; break; fi
    sleep 0.1
  done
  [ "$painted" = 1 ] || { cat "$E2E_TMP/program.log"; fail "$name at $2 MB: no painted window within 10 s"; }
  xdotool windowsize "$id" 8192 8192
  settled "$id" "$name at $2 MB" || { cat "$E2E_TMP/program.log"; fail "$name at $2 MB died at 8192 x 8192"; }
  xdotool windowsize "$id" 1000 700
  settled "$id" "$name at $2 MB" || fail "$name at $2 MB died when made smaller again"
  e2e_wait_until 10 painted "$id" || fail "$name at $2 MB no longer paints"
  if [ "$name" = vote ] && [ "$2" = 160 ]; then
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + 11)) $((Y + 11)) click 1  # "?" opens the settings
    local settings colours
    settings=$(e2e_wait_window '^Настройки$')
    eval "$(xdotool getwindowgeometry --shell "$settings")"
    xdotool mousemove $((X + 16 + 216 + 12)) $((Y + 288 + 106 + 12)) click 1  # the colour swatch
    colours=$(e2e_wait_window '^Цвет$')
    settled "$colours" "vote at $2 MB" || fail "vote at $2 MB died as its colour dialog opened"
    xdotool windowsize "$colours" 8192 8192
    settled "$colours" "vote at $2 MB" || fail "vote at $2 MB died with its colour dialog at 8192 x 8192"
    e2e_wait_until 10 painted "$colours" || fail "vote at $2 MB: the colour dialog no longer paints"
  fi
  if grep -q 'Painter not active' "$E2E_TMP/program.log"; then
    head -n 5 "$E2E_TMP/program.log"
    fail "$name at $2 MB painted without a buffer"
  fi
  kill -TERM "$E2E_PROGRAM"
  e2e_wait_exit 10 || fail "$name at $2 MB did not end on SIGTERM"
  wait "$E2E_PROGRAM" || true
  E2E_PROGRAM=
  echo "$name at $2 MB: window shown and painted, 8192 x 8192 survived"
}

for limit in 128 160 192 256 384 512 768; do
  limited "$build/vote/vote" $limit
  limited "$build/moodscreen/moodscreen" $limit
done
echo "PASS"
