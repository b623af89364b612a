#!/usr/bin/env bash
# Listens as a screen reader does, through AT-SPI on a session bus of its own, while the operator
# works by keyboard: the tally console says each vote, take-back, view change, added or removed
# answer and reset as a notification, finds its answer panel as a panel without the hidden
# buttons; moodscreen's result scene says its result when shown, its bars named with it and its
# markers out of the tree.
if [ -z "${E2E_IN_BUS:-}" ]; then E2E_IN_BUS=1 exec dbus-run-session -- bash "$0" "$@"; fi
source "$(dirname "$0")/../../scripts/e2e-lib.sh"
build=$1
e2e_start_x 1024x768
e2e_start_atspi
e2e_wait_until 10 dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
  org.a11y.Bus.GetAddress
reader="/usr/bin/python3 $(dirname "$0")/screen_reader_announcements.py"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 e2e_run "$build/vote/vote"
id=$(e2e_wait_window 'Голосование')
xdotool windowfocus --sync "$id" 2>/dev/null || true
$reader vote

kill "$E2E_PROGRAM"
wait "$E2E_PROGRAM" 2>/dev/null || true
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 e2e_run "$build/moodscreen/moodscreen"
id=$(e2e_wait_role Form1)
xdotool windowfocus --sync "$id" 2>/dev/null || true
$reader moodscreen
