#!/usr/bin/env bash
# Reads the tally console as a screen reader does, through AT-SPI on a session bus of its own:
# the windows are a frame and a dialog with their titles, the answer grid is a table with its
# header row and every cell's text (colours by name and number), and a move of the current cell
# reaches the reader as the new cell's focus.
if [ -z "${E2E_IN_BUS:-}" ]; then E2E_IN_BUS=1 exec dbus-run-session -- bash "$0" "$@"; fi
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x 1024x768
e2e_start_atspi
fail() { echo "FAIL: $*"; exit 1; }
# The accessibility bus is up once its launcher owns its name (asked without starting it).
a11y_bus_up() {
  dbus-send --session --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'
}
e2e_wait_until 10 a11y_bus_up || { cat "$E2E_TMP/atspi.log"; fail "no accessibility bus"; }
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 e2e_run "$build/vote/vote"
tally=$(e2e_wait_window 'Голосование')
e2e_wait_focus "$tally" || fail "the tally window did not take the keyboard"
xdotool key ctrl+comma
settings=$(e2e_wait_window 'Настройки')
e2e_wait_focus "$settings" || fail "the settings window did not take the keyboard"

# Debian's own interpreter, which has the AT-SPI bindings.
/usr/bin/python3 "$(dirname "$0")/vote_screen_reader.py"
