#!/usr/bin/env bash
# Scale factors and font resolutions for Qt from the environment, sensible and not: with each,
# each program either shows its window, painted and inside the screen, within seconds, or ends at
# once with status 1 and one line of its own. Never a hang, a signal or (in the sanitizer build)
# undefined behaviour.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log"; exit 1; }
e2e_start_x 1024x768

# VARIABLE=VALUE and what comes of it: shown, or refused.
cases=(
  "QT_SCALE_FACTOR=0 refused"
  "QT_SCALE_FACTOR=nan refused"
  "QT_SCALE_FACTOR=inf refused"
  "QT_SCALE_FACTOR=-1 refused"
  "QT_SCALE_FACTOR=1e-9 refused"
  "QT_SCALE_FACTOR=1000 refused"
  "QT_SCALE_FACTOR=3 refused"
  "QT_SCALE_FACTOR=abc refused"
  "QT_SCALE_FACTOR=2 shown"
  "QT_SCALE_FACTOR=0.25 shown"
  "QT_SCREEN_SCALE_FACTORS=1000 refused"
  "QT_SCREEN_SCALE_FACTORS=screen=nan refused"
  "QT_SCREEN_SCALE_FACTORS=1.5 shown"
  "QT_FONT_DPI=10000 refused"
  "QT_FONT_DPI=0 refused"
  "QT_FONT_DPI=-96 refused"
  "QT_FONT_DPI=480 refused"
  "QT_FONT_DPI=192 shown"
)

painted() {  # WINDOW
  import -window "$1" "$E2E_TMP/shot.png" 2>/dev/null &&
    [ "$(convert "$E2E_TMP/shot.png" -format %k info:)" -gt 1 ]
}

scaled() {  # PROGRAM VARIABLE=VALUE shown|refused
  local name id="" code=0 what
  name=$(basename "$1")
  what="$name with $2"
  env QT_QPA_PLATFORM=xcb "$2" "$1" >"$E2E_TMP/program.log" 2>&1 &
  E2E_PROGRAM=$!
  for _ in $(seq 100); do
    kill -0 "$E2E_PROGRAM" 2>/dev/null || break
    id=$(xdotool search --onlyvisible --pid "$E2E_PROGRAM" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && painted "$id" && break
    id=""
    sleep 0.1
  done
  if [ -z "$id" ]; then
    kill -0 "$E2E_PROGRAM" 2>/dev/null && fail "$what: neither a painted window nor an end within 10 s"
    wait "$E2E_PROGRAM" || code=$?
    E2E_PROGRAM=
    [ "$code" = 1 ] || fail "$what: ended with status $code"
    local said
    said=$(grep -v '^QStandardPaths' "$E2E_TMP/program.log" || true)
    [ "$(printf '%s\n' "$said" | grep -c .)" = 1 ] || fail "$what: ended without one line of its own"
    [ "$3" = refused ] || fail "$what: refused ($said)"
    echo "$what: refused: $said"
    return 0
  fi
  [ "$3" = shown ] || fail "$what: shown"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # A window covering the screen (moodscreen's, without a window manager) has the screen's size in
  # Qt's own pixels, which Qt rounds up to one device pixel more at a fractional scale.
  local slack=0
  [ "$X" = 0 ] && [ "$Y" = 0 ] && [ "$WIDTH" -ge 1024 ] && [ "$HEIGHT" -ge 768 ] && slack=1
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le $((1024 + slack)) ] &&
    [ $((Y + HEIGHT)) -le $((768 + slack)) ] ||
    fail "$what: the window ($WIDTH x $HEIGHT at $X, $Y) does not fit the screen"
  kill -TERM "$E2E_PROGRAM"
  e2e_wait_exit 10 || fail "$what: SIGTERM did not end it"
  wait "$E2E_PROGRAM" || code=$?
  E2E_PROGRAM=
  [ "$code" = 0 ] || fail "$what: ended with status $code"
  echo "$what: shown, $WIDTH x $HEIGHT at $X, $Y"
}

for entry in "${cases[@]}"; do
  for program in vote moodscreen; do
    scaled "$build/$program/$program" ${entry% *} ${entry##* }
  done
done
echo "PASS"
