#!/usr/bin/env bash
# The display kept awake while vote's presentation or any moodscreen window shows, and given back
# at once when it ends. On a private session bus with stand-ins for the desktop portal and
# org.freedesktop.ScreenSaver that record every call; with services that never answer, and with
# no bus at all, through the X server's screen-saver extension (the program's client holding the
# saver suspended, as the server's own resource list shows).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
here=$(cd "$(dirname "$0")" && pwd)
calls() { cat "$E2E_TMP/calls" 2>/dev/null || true; }
fail() { echo "FAIL: $*"; echo "calls:"; calls; cat "$E2E_TMP/program.log"; exit 1; }
/usr/bin/python3 -c 'import dbus, gi, Xlib.ext.res' 2>/dev/null ||
  { echo "SKIP: python3-dbus, python3-gi or python3-xlib is not installed"; exit 77; }
command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon is not installed"; exit 77; }
e2e_start_x 1024x768
/usr/bin/python3 -c 'from Xlib import display; import sys
sys.exit(not display.Display().has_extension("MIT-SCREEN-SAVER"))' ||
  { echo "SKIP: the X server has no screen-saver extension"; exit 77; }

# A private bus with the stand-ins SERVICES (awake_services.py), or none for "none".
bus=0
start_bus() {  # SERVICES
  bus=$((bus + 1))
  : >"$E2E_TMP/calls"
  if [ "$1" = none ]; then
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    return
  fi
  local socket="$E2E_TMP/bus-$bus"
  dbus-daemon --session --nofork --address="unix:path=$socket" >"$E2E_TMP/bus.log" 2>&1 &
  E2E_HELPERS+=($!)
  e2e_wait_until 10 test -S "$socket" || fail "the bus did not start"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$socket"
  /usr/bin/python3 "$here/awake_services.py" "$E2E_TMP/calls" "$1" >"$E2E_TMP/services.out" 2>&1 &
  E2E_HELPERS+=($!)
  e2e_wait_until 10 grep -q ready "$E2E_TMP/services.out" || fail "the stand-ins did not start"
}
logged() { grep -Eq "$1" "$E2E_TMP/calls"; }
wait_logged() { e2e_wait_until 10 logged "$1" || fail "not called: $1"; }
count() { grep -Ec "$1" "$E2E_TMP/calls" || true; }
suspended() { /usr/bin/python3 "$here/saver_suspended.py" "$1"; }
suspended_is() { [ "$(suspended "$1")" = "$2" ]; }
wait_suspended() {  # WINDOW 0|1
  e2e_wait_until 10 suspended_is "$1" "$2" ||
    fail "the X screen saver's suspension by the program is $(suspended "$1"), not $2"
}
run() {  # PROGRAM: started, its window's id in $window
  e2e_run "$build/$1/$1"
  if [ "$1" = vote ]; then window=$(e2e_wait_window 'Голосование'); else
    window=$(e2e_wait_window '^Moodscreen$'); fi
  xdotool windowfocus --sync "$window"
}
ended() {  # the program has ended of itself
  e2e_wait_exit 10 || fail "the program did not end"
  wait "$E2E_PROGRAM" || true
  E2E_PROGRAM=
}

# The portal answers: moodscreen holds it from its first window to its end, one hold for both.
start_bus portal
run moodscreen
wait_logged '^portal Inhibit [^ ]+ 8 '
handle=$(awk '/^portal Inhibit/ { print $5 }' "$E2E_TMP/calls")
e2e_moodscreen_counts 3 2 1
xdotool key Return
e2e_wait_role Form2 >/dev/null
e2e_moodscreen_close_scene
ended
wait_logged "^portal Close [^ ]+ $handle\$"
[ "$(count 'Inhibit')" = 1 ] || fail "asked more than once"
echo "moodscreen, the portal: held while shown, closed at its end"

# Only org.freedesktop.ScreenSaver: vote holds it during the presentation only, and each end of
# the presentation gives it back at once, with the program still running.
start_bus saver
run vote
for cookie in 41 42; do
  xdotool key F11
  wait_logged "^saver Inhibit [^ ]+ $cookie\$"
  xdotool key Escape
  wait_logged "^saver UnInhibit [^ ]+ $cookie\$"
  kill -0 "$E2E_PROGRAM" || fail "vote ended"
done
[ "$(count '^saver Inhibit')" = 2 ] || fail "asked other than once per presentation"
kill "$E2E_PROGRAM"; wait "$E2E_PROGRAM" || true; E2E_PROGRAM=
echo "vote, org.freedesktop.ScreenSaver: held during each presentation, released as it ended"

# Services that own their names and never answer: after their short timeouts, the X server's
# saver; released at once as the presentation ends.
start_bus silent
run vote
[ "$(suspended "$window")" = 0 ] || fail "suspended before the presentation"
xdotool key F11
wait_suspended "$window" 1
logged '^silent saver Inhibit' || fail "the portal's silence did not lead on to the saver"
xdotool key Escape
wait_suspended "$window" 0
kill "$E2E_PROGRAM"; wait "$E2E_PROGRAM" || true; E2E_PROGRAM=
echo "vote, silent services: the X screen saver suspended during the presentation only"

# No bus: the X server's saver, for moodscreen from the start until its end.
start_bus none
run moodscreen
wait_suspended "$window" 1
xset q | grep -A2 '^Screen Saver' >"$E2E_TMP/xset-during"
e2e_moodscreen_counts 1 0 0
xdotool key Return
e2e_wait_role Form2 >/dev/null
[ "$(suspended "$window")" = 1 ] || fail "suspended other than once over both windows"
e2e_moodscreen_close_scene
ended
xset q | grep -A2 '^Screen Saver' >"$E2E_TMP/xset-after"
cmp -s "$E2E_TMP/xset-during" "$E2E_TMP/xset-after" || fail "the server's saver settings changed"
echo "moodscreen, no bus: the X screen saver suspended while shown, the server's settings as they were"
echo "PASS"
