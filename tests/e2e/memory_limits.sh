#!/usr/bin/env bash
# Starts each program under address-space limits from 80 MB (in 4 MB steps to 128) up. Within
# seconds it either shows its window, painted, or ends with status 1 and one line of its own;
# never hangs, never dies of a signal.
# Every window and dialog then opens and paints within seconds at every limit: vote's settings,
# colour dialog and correction dialog, moodscreen's entry screen and result scene. On the
# 1024 x 768 screen a window that shows is also resized to 8192 x 8192, a size whose buffers do
# not fit the smaller limits: the program must go on and paint, and never paint without a
# buffer (which some of Qt's controls do not survive); at one limit the same for vote's colour
# dialog. Arguments: the build folder, and optionally a screen size and the limits in MB for it
# (then without the 8192 x 8192 resizes).
source "$(dirname "$0")/lib.sh"
build=$1
screen=${2:-1024x768}
limits=${3:-$(seq 80 4 128) 160 192 256 384 512 768}
fail() { echo "FAIL ($screen): $*"; exit 1; }
if ldd "$build/vote/vote" | grep -q libasan; then
  echo "SKIP: AddressSanitizer reserves more address space than any limit here"
  exit 77
fi
e2e_start_x "$screen"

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
      [ "$code" = 1 ] || { cat "$E2E_TMP/program.log"; fail "$name at $2 MB: exit status $code"; }
      local said
      said=$(grep -v '^QStandardPaths' "$E2E_TMP/program.log" || true)
      [ "$(printf '%s\n' "$said" | grep -c .)" = 1 ] || { cat "$E2E_TMP/program.log"; fail "$name at $2 MB ended without one line of its own"; }
      echo "$name at $2 MB: ended with status 1: $said"
      return 0
    fi
    id=$(xdotool search --onlyvisible --pid "$E2E_PROGRAM" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ] && [ "$(colours "$id" || echo 0)" -gt 1 ]; then painted=1; break; fi
    sleep 0.1
  done
  [ "$painted" = 1 ] || { cat "$E2E_TMP/program.log"; fail "$name at $2 MB: no painted window within 10 s"; }
  every_window "$name" "$2" "$id"
  if [ "$screen" != 1024x768 ]; then
    finish "$name" "$2"
    return 0
  fi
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
  finish "$name" "$2"
  echo "$name at $2 MB: 8192 x 8192 survived"
}

finish() {  # NAME LIMIT-MB
  if grep -q 'Painter not active' "$E2E_TMP/program.log"; then
    head -n 5 "$E2E_TMP/program.log"
    fail "$1 at $2 MB painted without a buffer"
  fi
  kill -TERM "$E2E_PROGRAM"
  e2e_wait_exit 10 || fail "$name at $2 MB did not end on SIGTERM"
  wait "$E2E_PROGRAM" || true
  E2E_PROGRAM=
}

# Waits (10 s at most) for a painted window whose title matches; prints its id.
painted_window() {  # NAME-REGEX WHAT
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ] && [ "$(colours "$id" || echo 0)" -gt 1 ]; then echo "$id"; return 0; fi
    kill -0 "$E2E_PROGRAM" 2>/dev/null || { cat "$E2E_TMP/program.log" >&2; fail "died opening $2"; }
    sleep 0.1
  done
  cat "$E2E_TMP/program.log" >&2
  fail "no painted $2 within 10 s"
}

# Opens every window and dialog the program has, each painted in time, and closes the dialogs.
every_window() {  # NAME LIMIT-MB WINDOW-ID
  local what="$1 at $2 MB" settings colour
  if [ "$1" = vote ]; then
    timeout 10 xdotool windowfocus --sync "$3" key 1 1 2 ctrl+comma
    settings=$(painted_window '^Настройки$' "settings window ($what)")
    eval "$(xdotool getwindowgeometry --shell "$settings")"
    xdotool mousemove $((X + 16 + 216 + 12)) $((Y + 288 + 106 + 12)) click 1  # the colour swatch
    colour=$(painted_window '^Цвет$' "colour dialog ($what)")
    timeout 10 xdotool windowfocus --sync "$colour" key Escape
    e2e_wait_window_gone '^Цвет$' || fail "the colour dialog stayed ($what)"
    timeout 10 xdotool windowfocus --sync "$3" key ctrl+1
    painted_window '^правка значения' "correction dialog ($what)" >/dev/null
    xdotool key Escape
    e2e_wait_window_gone '^правка значения' || fail "the correction dialog stayed ($what)"
    timeout 10 xdotool windowfocus --sync "$3"
  else
    # The first box has the keyboard; Return shows the scene.
    timeout 10 xdotool windowfocus --sync "$3" key ctrl+a type 3
    xdotool key Tab ctrl+a type 2
    xdotool key Tab ctrl+a type 1
    xdotool key Return
    local scene="" tries
    for tries in $(seq 100); do
      scene=$(xdotool search --onlyvisible --pid "$E2E_PROGRAM" 2>/dev/null | grep -vx "$3" | head -n 1 || true)
      [ -n "$scene" ] && [ "$(colours "$scene" || echo 0)" -gt 1 ] && break
      kill -0 "$E2E_PROGRAM" 2>/dev/null || { cat "$E2E_TMP/program.log"; fail "died showing the scene ($what)"; }
      scene=""
      sleep 0.1
    done
    [ -n "$scene" ] || { cat "$E2E_TMP/program.log"; fail "no painted result scene within 10 s ($what)"; }
    xdotool key Escape  # the entry screen again
    e2e_wait_until 10 painted_entry "$3" || fail "the entry screen did not come back ($what)"
  fi
  echo "$what: every window shown and painted"
}
painted_entry() { xdotool search --onlyvisible --pid "$E2E_PROGRAM" | grep -qx "$1"; }

for limit in $limits; do
  limited "$build/vote/vote" $limit
  limited "$build/moodscreen/moodscreen" $limit
done
echo "PASS"
