#!/usr/bin/env bash
# Each program in a Wayland-only session whose display cannot be had: a stale WAYLAND_DISPLAY
# (a name or a path with no compositor behind it), the Wayland platform asked for by name, no
# runtime folder to find the socket in, and a live compositor's socket on a system without Qt's
# Wayland platform (its plugins folder, through a qt.conf beside a copy of the program, holds
# only the X11 platform). Each time: one line on standard error in the program's own words, exit
# status 1, no abort. With a stale WAYLAND_DISPLAY and a working X display the program starts.
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
e2e_start_x 1024x768
x_display=$DISPLAY
runtime=$E2E_TMP/runtime
mkdir -m 700 "$runtime"
# A socket that accepts connections, as a compositor's does; no Wayland client gets that far.
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(16)
time.sleep(120)' "$runtime/vm-live" &
listener=$!
trap 'kill "$listener" 2>/dev/null || true; e2e_stop' EXIT
e2e_wait_until 5 test -S "$runtime/vm-live" || fail "no socket to connect to"
plugins=$(dirname "$(find /usr/lib/*/qt6/plugins/platforms -name libqxcb.so | head -n 1)")
[ -n "$plugins" ] || fail "Qt's X11 platform not found"

# case | environment | the message after "PROGRAM: "
cases=(
  "stale name|WAYLAND_DISPLAY=vm-none|не удалось открыть дисплей Wayland \"vm-none\""
  "stale path|WAYLAND_DISPLAY=$E2E_TMP/none/wayland-0|не удалось открыть дисплей Wayland \"$E2E_TMP/none/wayland-0\""
  "asked for by name|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=vm-none|не удалось открыть дисплей Wayland \"vm-none\""
  "no runtime folder|XDG_RUNTIME_DIR= WAYLAND_DISPLAY=vm-live|не удалось открыть дисплей Wayland \"vm-live\""
  "no Wayland platform|WAYLAND_DISPLAY=vm-live SANDBOX=1|не удалось открыть дисплей Wayland \"vm-live\": нет модуля Qt для Wayland (пакет qt6-wayland)"
)
for program in vote moodscreen; do
  sandbox=$E2E_TMP/sandbox-$program
  mkdir -p "$sandbox/plugins/platforms"
  cp "$build/$program/$program" "$sandbox/"
  ln -sf "$plugins/libqxcb.so" "$sandbox/plugins/platforms/"
  printf '[Paths]\nPlugins=%s\n' "$sandbox/plugins" >"$sandbox/qt.conf"
  for case in "${cases[@]}"; do
    IFS='|' read -r name environment message <<<"$case"
    executable=$build/$program/$program
    [[ "$environment" != *SANDBOX=1* ]] || executable=$sandbox/$program
    code=0
    # shellcheck disable=SC2086  # the environment is a list of assignments
    env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" HOME="$E2E_TMP" ${environment/SANDBOX=1/} \
      timeout 20 "$executable" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || code=$?
    what="$program, $name"
    [ "$code" -eq 1 ] || { cat "$E2E_TMP/err"; fail "$what: exit status $code"; }
    [ ! -s "$E2E_TMP/out" ] || fail "$what wrote to standard output"
    [ "$(grep -c '' "$E2E_TMP/err")" -eq 1 ] || { cat "$E2E_TMP/err"; fail "$what: not one line"; }
    [ "$(cat "$E2E_TMP/err")" = "$program: $message" ] || { cat "$E2E_TMP/err"; fail "$what"; }
    echo "$what: $(cat "$E2E_TMP/err")"
  done
done

# A stale WAYLAND_DISPLAY beside a working X display: the program runs on X.
env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=vm-none DISPLAY="$x_display" HOME="$E2E_TMP" \
  "$build/vote/vote" >"$E2E_TMP/program.log" 2>&1 &
E2E_PROGRAM=$!
e2e_wait_window '^Голосование по вопросу:' >/dev/null || fail "vote did not start on X"
echo "vote, stale Wayland name beside X: shows its window on X"
echo "PASS"
