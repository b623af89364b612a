#!/usr/bin/env bash
# With a Russian layout alone (no Latin layout beside it), the shortcuts answer the keys at their
# Latin letters' places, as office programs' do: Ctrl+Я takes a vote back as Ctrl+Z does, Ctrl+Б
# opens the settings as Ctrl+, does, and Ctrl+Shift+С there the question's colour.
# Arguments: the build folder, then "wayland" for the programs on native Wayland (under weston,
# which takes the X server's layout and gets its keys from xdotool as a window of it).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
platform=${2:-x11}
fail() { echo "FAIL: $*"; exit 1; }
if [ "$platform" = wayland ]; then why=$(e2e_have_wayland) || { echo "SKIP: $why"; exit 77; }; fi
e2e_start_x 1024x768
setxkbmap -layout ru
setxkbmap -query | grep -q '^layout: *ru$' || fail "the ru layout is not the only one"

# Starts PROGRAM and waits until its window titled TITLE has the keyboard.
start() {  # PROGRAM TITLE
  if [ "$platform" = wayland ]; then
    WAYLAND_DEBUG=client e2e_run_wayland "$1"
    e2e_wait_wayland_focus "$2"
  else
    e2e_run "$1"
    xdotool windowfocus --sync "$(e2e_wait_window "$2")"
  fi
}
# Waits until a window titled TITLE is shown and has the keyboard.
shown() {  # TITLE
  if [ "$platform" = wayland ]; then
    e2e_wait_wayland_focus "$1"
  else
    xdotool windowfocus --sync "$(e2e_wait_window "$1")"
  fi
}
[ "$platform" = x11 ] || e2e_start_weston

# What the programs receive: at the Z key, with Ctrl, the Cyrillic Я and no Latin letter, so
# that Qt's own matching of shortcuts finds nothing there.
start "$build/tests/e2e/key_probe" 'key probe'
xdotool key ctrl+Cyrillic_ya
e2e_wait_until 5 grep -q '^key 52 ' "$E2E_TMP/program.log" || fail "the probe got no key"
grep -q '^key 52 42f$' "$E2E_TMP/program.log" \
  || fail "the Z key with Ctrl is not Я: $(grep '^key 52 ' "$E2E_TMP/program.log")"
kill "$E2E_PROGRAM"
wait "$E2E_PROGRAM" 2>/dev/null || true

start "$build/vote/vote" 'Голосование'
e2e_wait_drawn "$E2E_TMP/screen.png"
xdotool key 2
e2e_wait_change "$E2E_TMP/screen.png" || fail "no vote counted"
cp "$E2E_TMP/screen.png" "$E2E_TMP/voted.png"
xdotool key ctrl+Cyrillic_ya
e2e_wait_change "$E2E_TMP/screen.png" || fail "Ctrl+Я took no vote back"
xdotool key ctrl+Cyrillic_ya  # nothing left to take back
xdotool key 2
e2e_wait_change "$E2E_TMP/screen.png" || fail "no vote counted after Ctrl+Я"
e2e_differ "$E2E_TMP/screen.png" "$E2E_TMP/voted.png" && fail "one vote is not one vote"

xdotool key ctrl+Cyrillic_be
shown 'Настройки' || fail "Ctrl+Б did not open the settings"
xdotool key ctrl+shift+Cyrillic_ES
shown '[Цц]вет|Colou?r' || fail "Ctrl+Shift+С did not open the colour dialog"
echo PASS
