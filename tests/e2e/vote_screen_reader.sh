#!/usr/bin/env bash
# Reads the tally console as a screen reader does, through AT-SPI on a session bus of its own:
# the windows are a frame and a dialog with their titles, the answer grid is a table with its
# header row and every cell's text (colours by name and number), and a move of the current cell
# reaches the reader as the new cell's focus.
if [ -z "${E2E_IN_BUS:-}" ]; then E2E_IN_BUS=1 exec dbus-run-session -- bash "$0" "$@"; fi
source "$(dirname "$0")/../../scripts/e2e-lib.sh"
build=$1
e2e_start_x 1024x768
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/atspi.log" 2>&1 &
bus_launcher=$!
trap 'kill $bus_launcher 2>/dev/null || true; e2e_stop' EXIT
sleep 0.5
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 e2e_run "$build/vote/vote"
e2e_wait_window 'Голосование' >/dev/null
sleep 0.5
xdotool key ctrl+comma
e2e_wait_window 'Настройки' >/dev/null
sleep 0.5

# Debian's own interpreter, which has the AT-SPI bindings.
/usr/bin/python3 "$(dirname "$0")/vote_screen_reader.py"
