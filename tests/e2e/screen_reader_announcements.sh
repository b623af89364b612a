#!/usr/bin/env bash
# Listens as a screen reader does, through AT-SPI on a session bus of its own, while the operator
# works by keyboard: the tally console says each vote, take-back, view change, added or removed
# answer and reset as a notification, finds its answer panel as a panel without the hidden
# buttons; moodscreen's result scene says its result when shown, its bars named with it and its
# markers out of the tree.
# Arguments: the build folder, then "wayland" for the programs on native Wayland (under weston,
# nested in the X server, which gets the keys from xdotool), or "hall" for the tally console on
# two screens (Xorg's dummy driver), its presentation on the second, pulled out and plugged in.
if [ -z "${E2E_IN_BUS:-}" ]; then E2E_IN_BUS=1 exec dbus-run-session -- bash "$0" "$@"; fi
source "$(dirname "$0")/lib.sh"
build=$1
platform=${2:-x11}
if [ "$platform" = wayland ]; then
  why=$(e2e_have_wayland) || { echo "SKIP: $why"; exit 77; }
  why=$(e2e_have_atspi) || { echo "SKIP: $why"; exit 77; }
fi
if [ "$platform" = hall ]; then
  e2e_start_two_screens || exit $?
else
  e2e_start_x 1024x768
fi
e2e_start_atspi
e2e_wait_until 10 dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
  org.a11y.Bus.GetAddress
reader="/usr/bin/python3 $(dirname "$0")/screen_reader_announcements.py"
[ "$platform" = x11 ] || e2e_start_weston

# Starts PROGRAM and waits until its first window has the keyboard: X11 finds the window by
# TITLE, or by ROLE when given; Wayland by TITLE.
start() {  # PROGRAM TITLE [ROLE]
  e2e_run_accessible "$platform" "$@"
  [ -z "$E2E_WINDOW" ] || xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || true
}

if [ "$platform" = hall ]; then
  e2e_run_accessible x11 "$build/vote/vote" 'Голосование'
  xdotool windowfocus --sync "$E2E_WINDOW"
  $reader vote-hall "$(dirname "$0")/lib.sh"
  exit
fi
start "$build/vote/vote" 'Голосование'
$reader vote

kill "$E2E_PROGRAM"
wait "$E2E_PROGRAM" 2>/dev/null || true
start "$build/moodscreen/moodscreen" . Form1
$reader moodscreen
