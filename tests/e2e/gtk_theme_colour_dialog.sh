#!/usr/bin/env bash
# The colour dialog on a GNOME-like desktop, where Qt takes GTK's platform theme: it opens on the
# colour confirmed last, OK keeps it, and nothing is stored: the home folder stays empty, the
# desktop's settings service (dconf) is never started, and nothing warns about it. Once with a
# private session bus, once with none. E2E_SHOTS=folder keeps a screenshot of the dialog.
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
theme=$(find /usr/lib/*/qt6/plugins/platformthemes -name 'libqgtk3.so' 2>/dev/null | head -n 1)
[ -n "$theme" ] || fail "Qt's GTK platform theme is not installed (scripts/setup test installs it)"
command -v dbus-daemon >/dev/null || fail "dbus-daemon is not installed"
e2e_start_x 1024x768
bus=
trap '[ -z "$bus" ] || kill "$bus" 2>/dev/null || true; e2e_stop' EXIT
navy="rgb(0,0,128)"

# X Y WIDTH HEIGHT of a client window on the screen (no window manager here: no frame).
client_geometry() {  # WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
}

for session in private-bus no-bus; do
  home=$E2E_TMP/home-$session runtime=$E2E_TMP/runtime-$session
  mkdir -p "$home" "$runtime"
  chmod 700 "$runtime"
  # A desktop session's own folders; the bus and what it starts (the accessibility bus) use them.
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$runtime
  export XDG_CURRENT_DESKTOP=GNOME
  unset QT_QPA_PLATFORMTHEME
  if [ "$session" = private-bus ]; then
    dbus-daemon --session --nofork --address="unix:path=$runtime/bus" \
      >"$E2E_TMP/bus.log" 2>&1 &
    bus=$!
    e2e_wait_until 10 test -S "$runtime/bus" || fail "the session bus did not start"
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus
  else
    export DBUS_SESSION_BUS_ADDRESS=disabled:
  fi
  "$build/vote/vote" >"$E2E_TMP/program.log" 2>&1 &
  E2E_PROGRAM=$!
  tally=$(e2e_wait_window '^Голосование по вопросу:')
  grep -q libqgtk3 "/proc/$E2E_PROGRAM/maps" || fail "$session: the GTK platform theme is not in use"
  xdotool windowfocus --sync "$tally"
  xdotool key ctrl+comma
  settings=$(e2e_wait_window '^Настройки$')
  xdotool windowfocus --sync "$settings"
  xdotool key ctrl+shift+c
  dialog=$(e2e_wait_window '^Цвет$')
  client_geometry "$dialog"
  # The dialog's preview of the current colour is the only large navy area in it (one of the
  # basic colours' small swatches is navy too).
  opened_on() {
    e2e_screenshot "$E2E_TMP/dialog.png"
    [ "$(e2e_count_colour "$E2E_TMP/dialog.png" "${WIDTH}x$HEIGHT+$X+$Y" "$navy")" -gt 3000 ]
  }
  e2e_wait_until 5 opened_on || fail "$session: the dialog did not open on the question's navy"
  [ -z "${E2E_SHOTS:-}" ] || cp "$E2E_TMP/dialog.png" "$E2E_SHOTS/gtk-theme-colour-dialog.png"
  echo "$session: the dialog opens on the question's colour"
  xdotool windowfocus --sync "$dialog"
  xdotool key Return  # OK
  e2e_wait_window_gone '^Цвет$' || fail "$session: OK did not close the dialog"
  client_geometry "$settings"
  e2e_wait_pixel "$E2E_TMP/after.png" $((X + 16 + 216 + 12)) $((Y + 288 + 106 + 12)) "0 0 128" \
    || fail "$session: OK did not keep the question's colour"
  echo "$session: OK keeps the colour"

  kill "$E2E_PROGRAM"
  wait "$E2E_PROGRAM" 2>/dev/null || true
  E2E_PROGRAM=
  if [ -n "$(ls -A "$home")" ]; then
    find "$home"
    fail "$session: the home folder is not empty"
  fi
  if grep -i dconf "$E2E_TMP/program.log"; then fail "$session: warnings about dconf"; fi
  if [ -n "$bus" ]; then
    names=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.ListNames)
    if grep -q ca.desrt.dconf <<<"$names"; then fail "$session: the settings service was started"; fi
    kill "$bus"
    wait "$bus" 2>/dev/null || true
    bus=
  fi
  echo "$session: nothing stored"
done
echo "PASS"
