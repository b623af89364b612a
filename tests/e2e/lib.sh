# Helpers for the end-to-end tests (tests/e2e/*.sh, the Windows build's tests/windows/*.sh),
# scripts/screenshots and scripts/fresh-machine, sourced by them.
# Starts a private Xvfb of the given size and exports DISPLAY; stops it (and the program) on exit.
# Waits are for conditions (a window shown, the screen drawn, a program ended), never fixed sleeps.
set -euo pipefail
E2E_HELPERS=()  # processes started beside the program (window manager, accessibility bus)
E2E_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SCRIPTS=$(cd "$E2E_LIB/../../scripts" && pwd)  # the developer's tools (wine-run)

e2e_start_x() {  # WIDTHxHEIGHT [DEPTH]
  local size=${1:-1024x768} depth=${2:-24} d
  E2E_TMP=$(mktemp -d)
  trap e2e_stop EXIT
  # Other tests (of other worktrees too) start servers at the same time: a display that looked
  # free may be taken first, and the server then ends at once; take the next one. The server
  # names its display on the descriptor once it accepts connections.
  # -noreset: by default the server resets when its last client leaves, and refuses connections
  # meanwhile, so a program started right after another one ends (or after xdpyinfo) can fail.
  for d in $(seq 90 140); do
    if [ -e /tmp/.X11-unix/X$d ] || [ -e /tmp/.X$d-lock ]; then continue; fi
    : >"$E2E_TMP/display"
    Xvfb :$d -displayfd 3 -screen 0 "${size}x${depth}" -nolisten tcp -noreset \
      3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB=$!
    for _ in $(seq 100); do
      [ -s "$E2E_TMP/display" ] && { export DISPLAY=:$d; return 0; }
      kill -0 "$E2E_XVFB" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$E2E_XVFB" 2>/dev/null; then
      echo "Xvfb did not start within 10 s"; cat "$E2E_TMP/xvfb.log"; return 1
    fi
    wait "$E2E_XVFB" 2>/dev/null || true
    E2E_XVFB=
  done
  echo "e2e: every display from :90 to :140 is taken (see /tmp/.X*-lock); end the X servers" \
    "left over or remove their stale lock files" >&2
  return 1
}

# Starts Xorg with its dummy video driver, in place of Xvfb (whose RandR makes one monitor only),
# as two screens of 1920 x 1080 side by side: DUMMY0 at the left, DUMMY1 (the projector) at its
# right. e2e_unplug_second and e2e_plug_second take the second away and bring it back, as a cable
# would (at another place when given). Returns 77 (a skip) where Xorg or its dummy driver is missing.
e2e_start_two_screens() {
  local d
  [ -x /usr/lib/xorg/Xorg ] && [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || {
    echo "Xorg or its dummy driver is not installed (scripts/setup test installs them)"
    return 77
  }
  E2E_TMP=$(mktemp -d)
  trap e2e_stop EXIT
  for d in $(seq 141 190); do  # apart from the Xvfb displays, as Xorg starts more slowly
    if [ -e /tmp/.X11-unix/X$d ] || [ -e /tmp/.X$d-lock ]; then continue; fi
    : >"$E2E_TMP/display"
    Xorg :$d -config "$E2E_LIB/xorg-dummy-two-screens.conf" -noreset \
      -nolisten tcp -novtswitch -sharevts -logfile "$E2E_TMP/xorg.log" -displayfd 3 \
      3>"$E2E_TMP/display" >"$E2E_TMP/xorg.out" 2>&1 &
    E2E_XVFB=$!
    e2e_wait_until 20 test -s "$E2E_TMP/display" && break
    kill "$E2E_XVFB" 2>/dev/null || true
    wait "$E2E_XVFB" 2>/dev/null || true
    E2E_XVFB=
  done
  [ -n "${E2E_XVFB:-}" ] || { echo "Xorg did not start"; cat "$E2E_TMP/xorg.out"; return 1; }
  export DISPLAY=:$d
  xrandr --newmode 1920x1080d 173.00 1920 2048 2248 2576 1080 1083 1088 1120 -hsync +vsync
  xrandr --addmode DUMMY0 1920x1080d
  xrandr --addmode DUMMY1 1920x1080d
  xrandr --output DUMMY0 --mode 1920x1080d --pos 0x0
  e2e_plug_second
}
e2e_plug_second() { xrandr --output DUMMY1 --mode 1920x1080d --pos "${1:-1920x0}"; }  # [XxY]
e2e_unplug_second() { xrandr --output DUMMY1 --off; }

e2e_stop() {
  # A program whose event loop is stuck never ends on SIGTERM: after 5 s, SIGKILL, so that a
  # failing test ends instead of waiting for it.
  [ "${#E2E_HELPERS[@]}" -eq 0 ] || kill "${E2E_HELPERS[@]}" 2>/dev/null || true
  E2E_HELPERS=()
  if [ -n "${E2E_PROGRAM:-}" ] && kill "$E2E_PROGRAM" 2>/dev/null; then
    e2e_wait_exit 5 || kill -KILL "$E2E_PROGRAM" 2>/dev/null || true
  fi
  [ -n "${E2E_XVFB:-}" ] && kill "$E2E_XVFB" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_TMP"
}

# Runs COMMAND (quietly) every tenth of a second until it succeeds; fails after SECONDS.
e2e_wait_until() {  # SECONDS COMMAND...
  local tries=$(($1 * 10)); shift
  for _ in $(seq "$tries"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# X Y WIDTH HEIGHT of a client window on the screen. Not xdotool's getwindowgeometry: under a
# reparenting window manager it adds the frame's offset twice.
e2e_client_geometry() {  # WINDOW
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/.*Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
}

# Starts openbox as the window manager and waits until it has taken the screen; e2e_stop ends it.
e2e_start_openbox() {
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_HELPERS+=($!)
  e2e_wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

# Starts fluxbox with a configuration of its own: no toolbar (its clock would keep the screen from
# being still) and no wallpaper (its setter would show a message window).
e2e_start_fluxbox() {
  local home=$E2E_TMP/fluxbox-home
  mkdir -p "$home/.fluxbox"
  printf '%s\n' "session.screen0.toolbar.visible: false" \
    "session.styleOverlay: $home/.fluxbox/overlay" >"$home/.fluxbox/init"
  echo "background: none" >"$home/.fluxbox/overlay"
  HOME="$home" fluxbox -rc "$home/.fluxbox/init" >"$E2E_TMP/fluxbox.log" 2>&1 &
  E2E_HELPERS+=($!)
  e2e_wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

# Starts the accessibility bus's launcher on the session bus (the caller waits for the bus as it
# needs it); e2e_stop ends it.
e2e_start_atspi() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/atspi.log" 2>&1 &
  E2E_HELPERS+=($!)
}

# Starts weston as a window of the X server (so xdotool types into it and screenshots see what it
# shows) with a runtime folder and socket of its own, and gives its window the X focus; e2e_stop
# ends it. Extra lines for weston.ini ("[keyboard]" ...) may follow. Sets E2E_WESTON_WINDOW.
# With E2E_WESTON_OUTPUTS=N, weston has N outputs (screens), side by side across the X screen.
e2e_start_weston() {  # [INI-LINE...]
  export XDG_RUNTIME_DIR=$E2E_TMP/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  # Weston draws its pointer where the X pointer last was in its window (at its corner until
  # then): it waits in the corner.
  xdotool mousemove 2 2
  {
    printf '%s\n' '[core]' 'idle-time=0' '[shell]' 'panel-position=none' \
      'background-color=0xff303030' 'locking=false' 'animation=none' 'startup-animation=none' \
      'close-animation=none' 'focus-animation=none'
    [ "$#" -eq 0 ] || printf '%s\n' "$@"
  } >"$E2E_TMP/weston.ini"
  local size outputs=${E2E_WESTON_OUTPUTS:-1} width window x=0
  size=$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
  width=$((${size% *} / outputs))
  weston --backend=x11-backend.so --use-pixman --width="$width" --height="${size#* }" \
    --output-count="$outputs" --socket=vm-wayland --config="$E2E_TMP/weston.ini" \
    >"$E2E_TMP/weston.log" 2>&1 &
  E2E_HELPERS+=($!)
  e2e_wait_until 10 test -S "$XDG_RUNTIME_DIR/vm-wayland" \
    || { cat "$E2E_TMP/weston.log" >&2; echo "weston did not start" >&2; return 1; }
  e2e_wait_until 10 sh -c "xdotool search --classname '^weston-1\$' | grep -q ." \
    || { echo "no window of weston's" >&2; return 1; }
  e2e_wait_until 10 sh -c "[ \$(xdotool search --classname '^weston-1\$' | wc -l) -ge $outputs ]" \
    || { echo "not every output of weston's has its window" >&2; return 1; }
  for window in $(xdotool search --classname '^weston-1$'); do
    if [ "$x" -gt 0 ]; then
      xdotool windowmove "$window" "$x" 0
      e2e_wait_until 10 sh -c "xwininfo -id $window | grep -q 'Absolute upper-left X: *$x\$'" \
        || { echo "weston's output window did not move to x = $x" >&2; return 1; }
    fi
    x=$((x + width))
  done
  E2E_WESTON_WINDOW=$(xdotool search --classname '^weston-1$' | head -n 1)
  xdotool windowfocus --sync "$E2E_WESTON_WINDOW"
}

# Starts mutter, GNOME's compositor, nested in the X server as weston is above (a window of it,
# of the X screen's size, that xdotool types into and screenshots see), on a session bus of its
# own (it needs one) with a stand-in for the desktop portal's settings that GNOME's would answer
# (gnome_settings.py: its calls in E2E_TMP/settings.log); exports that bus and XDG_CURRENT_DESKTOP
# for the programs, as a GNOME session gives them. Sets E2E_WESTON_WINDOW to its window. With
# E2E_MUTTER_MONITORS=N, mutter has N monitors side by side across the X screen, which
# e2e_mutter_unplug_second and e2e_mutter_plug_second switch off and on again as cables would.
e2e_start_mutter() {
  export XDG_RUNTIME_DIR=$E2E_TMP/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$E2E_TMP/gnome-home"
  local bus=$E2E_TMP/gnome-bus size
  dbus-daemon --session --nofork --address="unix:path=$bus" >"$E2E_TMP/bus.log" 2>&1 &
  E2E_HELPERS+=($!)
  e2e_wait_until 10 test -S "$bus" || { echo "the session bus did not start" >&2; return 1; }
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$bus XDG_CURRENT_DESKTOP=GNOME
  /usr/bin/python3 "$E2E_LIB/gnome_settings.py" "$E2E_TMP/settings.log" \
    >"$E2E_TMP/settings.out" 2>&1 &
  E2E_HELPERS+=($!)
  e2e_wait_until 10 grep -q ready "$E2E_TMP/settings.out" \
    || { cat "$E2E_TMP/settings.out" >&2; echo "the settings stand-in did not start" >&2; return 1; }
  xdotool mousemove 2 2
  local monitors=${E2E_MUTTER_MONITORS:-1}
  size=$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
  HOME=$E2E_TMP/gnome-home MUTTER_DEBUG_NUM_DUMMY_MONITORS=$monitors \
    MUTTER_DEBUG_DUMMY_MODE_SPECS=$((${size% *} / monitors))x${size#* } \
    mutter --nested --wayland --no-x11 --wayland-display=vm-wayland >"$E2E_TMP/mutter.log" 2>&1 &
  local mutter=$!
  E2E_HELPERS+=($mutter)
  e2e_wait_until 10 test -S "$XDG_RUNTIME_DIR/vm-wayland" \
    || { cat "$E2E_TMP/mutter.log" >&2; echo "mutter did not start" >&2; return 1; }
  # Its window has only _NET_WM_NAME, which xdotool's --name does not read; its _NET_WM_PID.
  e2e_wait_until 10 sh -c "xdotool search --pid $mutter | grep -q ." \
    || { echo "no window of mutter's" >&2; return 1; }
  E2E_WESTON_WINDOW=$(xdotool search --pid "$mutter" | head -n 1)
  xdotool windowfocus --sync "$E2E_WESTON_WINDOW"
  # It draws its pointer where it last saw the X pointer move in its window: into the corner.
  xdotool mousemove 6 6 mousemove 2 2
}

# Switches mutter's second monitor off (unplug) and on again (plug).
e2e_mutter_unplug_second() { /usr/bin/python3 "$E2E_LIB/mutter_monitors.py" 1; }
e2e_mutter_plug_second() { /usr/bin/python3 "$E2E_LIB/mutter_monitors.py" all; }

# Whether mutter can be had here (see e2e_start_mutter); if not, says why.
e2e_have_mutter() {
  command -v mutter >/dev/null || { echo "mutter is not installed (scripts/setup test installs it)"; return 1; }
  command -v dbus-daemon >/dev/null || { echo "dbus-daemon is not installed"; return 1; }
  /usr/bin/python3 -c 'import dbus, gi' 2>/dev/null || { echo "python3-dbus or python3-gi is not installed"; return 1; }
}

# Whether the Wayland tests can run here: weston and Qt's Wayland platform; if not, says why.
e2e_have_wayland() {
  command -v weston >/dev/null || { echo "weston is not installed (scripts/setup test installs it)"; return 1; }
  [ -n "$(find /usr/lib/*/qt6/plugins/platforms -name 'libqwayland-generic.so' 2>/dev/null)" ] \
    || { echo "Qt's Wayland platform is not installed (qt6-wayland; scripts/setup test installs it)"; return 1; }
}

# Whether a screen reader's view can be had here: the accessibility bus and its Python binding;
# if not, says why.
e2e_have_atspi() {
  [ -x /usr/libexec/at-spi-bus-launcher ] \
    || { echo "the accessibility bus is not installed (at-spi2-core; scripts/setup test installs it)"; return 1; }
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null \
    || { echo "pyatspi is not installed (python3-pyatspi; scripts/setup test installs it)"; return 1; }
}

# Starts a program on weston's display (see e2e_start_weston), with no X display, with an empty
# home.
e2e_run_wayland() {  # PROGRAM
  mkdir -p "$E2E_TMP/home"
  env -u DISPLAY WAYLAND_DISPLAY=vm-wayland QT_QPA_PLATFORM=wayland HOME="$E2E_TMP/home" \
    XDG_CONFIG_HOME="$E2E_TMP/home/.config" "$@" >"$E2E_TMP/program.log" 2>&1 &
  E2E_PROGRAM=$!
}

# The title of the window that has the keyboard, from what the compositor told a program run with
# WAYLAND_DEBUG=client (its protocol log in FILE); nothing when none of its windows has it. The log
# names an object wl_surface@18 up to libwayland 1.21 (Debian 12), wl_surface#18 in 1.23 (Debian 13).
e2e_wayland_focus() {  # FILE
  awk '
    function id(line, kind) { return match(line, kind "[@#][0-9]+") ? substr(line, RSTART, RLENGTH) : "" }
    /-> .*get_xdg_surface\(/ { surface[id($0, "xdg_surface")] = id($0, "wl_surface") }
    /-> .*get_toplevel\(/ { surface[id($0, "xdg_toplevel")] = surface[id($0, "xdg_surface")] }
    /-> .*set_title\(/ {
      t = $0; sub(/.*set_title\("/, "", t); sub(/"\)$/, "", t); title[surface[id($0, "xdg_toplevel")]] = t
    }
    / wl_keyboard[@#][0-9]+\.enter\(/ { focus = id($0, "wl_surface") }
    / wl_keyboard[@#][0-9]+\.leave\(/ { focus = "" }
    END { if (focus != "") print title[focus] }' "$1"
}

# Waits until the program's window whose title matches the extended regular expression has the
# keyboard (the program runs with WAYLAND_DEBUG=client, see e2e_wayland_focus).
e2e_wait_wayland_focus() {  # TITLE-REGEX
  local _
  for _ in $(seq 100); do
    e2e_wayland_focus "$E2E_TMP/program.log" | grep -Eq -- "$1" && return 0
    sleep 0.1
  done
  echo "no window titled $1 has the keyboard (it is in \"$(e2e_wayland_focus \
    "$E2E_TMP/program.log")\")" >&2
  return 1
}

# Starts PROGRAM with its accessibility on, on X11 or on weston's display. On Wayland it waits
# until the window titled TITLE has the keyboard; on X11 until the window titled TITLE (or of
# ROLE, when given) is shown, and puts its id in E2E_WINDOW for the caller to focus.
e2e_run_accessible() {  # x11|wayland PROGRAM TITLE [ROLE]
  E2E_WINDOW=
  if [ "$1" = wayland ]; then
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=client e2e_run_wayland "$2"
    e2e_wait_wayland_focus "$3"
  else
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 e2e_run "$2"
    if [ -n "${4:-}" ]; then E2E_WINDOW=$(e2e_wait_role "$4"); else E2E_WINDOW=$(e2e_wait_window "$3"); fi
  fi
}

# Starts a program with an empty home, so that nothing of the user's can take part.
e2e_run() {  # PROGRAM
  mkdir -p "$E2E_TMP/home"
  HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/home/.config" QT_QPA_PLATFORM=xcb "$@" \
    >"$E2E_TMP/program.log" 2>&1 &
  E2E_PROGRAM=$!
}

# Waits for a visible window whose title matches; prints its id.
e2e_wait_window() {  # NAME-REGEX
  local id
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window named $1" >&2; cat "$E2E_TMP/program.log" >&2; return 1
}

# Waits until no visible window's title matches.
e2e_wait_window_gone() {  # NAME-REGEX
  local id
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -z "$id" ] && return 0
    sleep 0.1
  done
  echo "the window named $1 stayed" >&2; return 1
}

# Waits until the program has ended (it is still to be reaped with wait); fails after SECONDS.
e2e_wait_exit() {  # [SECONDS]
  local tries=$((${1:-5} * 10))
  for _ in $(seq "$tries"); do
    kill -0 "$E2E_PROGRAM" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Waits for a visible window of the given WM_WINDOW_ROLE; prints its id. For windows titled alike
# (moodscreen's two are both named by the program).
e2e_wait_role() {  # ROLE
  local id
  for _ in $(seq 150); do
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
      if xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | grep -q "= \"$1\"$"; then
        echo "$id"; return 0
      fi
    done
    sleep 0.1
  done
  echo "no window of role $1" >&2; cat "$E2E_TMP/program.log" >&2; return 1
}

# Activates the window and waits (up to 5 s) until it is the active one: a key the window
# manager or the program takes goes to the active window, which may still be one it owns.
e2e_activate() {  # WINDOW
  local _
  for _ in $(seq 20); do
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    sleep 0.25
  done
  echo "window $1 did not become the active one (active: $(xdotool getactivewindow 2>&1))" >&2
  return 1
}

# Waits until the keyboard's focus is in the window (a key typed now goes to it): a program
# gives its window the focus itself once it is mapped, with or without a window manager.
e2e_wait_focus() {  # WINDOW
  local _
  for _ in $(seq 100); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  echo "the keyboard's focus did not come to window $1 (it is in $(xdotool getwindowfocus 2>&1))" >&2
  return 1
}

# Waits until COMMAND succeeds with the same output at LOOKS (5 unless given) looks a tenth of a
# second apart: for a window that a window manager and then the program place, where it is once
# they are done; for a log, its end once the program has done what it does at start. Fails after
# 10 s.
e2e_wait_steady() {  # [-n LOOKS] COMMAND...
  local now previous="" alike=0 looks=5
  if [ "$1" = -n ]; then looks=$2; shift 2; fi
  for _ in $(seq 100); do
    if now=$("$@" 2>/dev/null); then
      if [ "$now" = "$previous" ]; then alike=$((alike + 1)); else alike=0; fi
      previous=$now
      [ "$alike" -lt $((looks - 1)) ] || return 0
    else
      alike=0 previous=""
    fi
    sleep 0.1
  done
  echo "not steady within 10 s: $*" >&2; return 1
}

# Waits (up to SECONDS, 10 unless given) until the program that owns the window answers a ping:
# it has handled what came before (a resize, a key) and its event loop runs. Debian's own
# interpreter, for its Xlib.
e2e_answers() {  # WINDOW [SECONDS]
  /usr/bin/python3 "$E2E_LIB/ping.py" "$1" "${2:-10}"
}

e2e_screenshot() {  # FILE.png
  import -window root "$1"
}

# Whether two screenshots differ in any pixel.
e2e_differ() {  # FILE FILE
  local changed
  changed=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [ "${changed%% *}" != "0" ]
}

# Waits until three screenshots in a row, a tenth of a second apart, are alike: SHOOT FILE takes
# one, CHANGED FILE FILE says whether two differ. Leaves the last one in FILE; fails after 10 s.
e2e_wait_still() {  # FILE SHOOT CHANGED
  local previous=$E2E_TMP/still-previous.png alike=0
  "$2" "$previous"
  for _ in $(seq 100); do
    sleep 0.1
    "$2" "$1"
    if "$3" "$previous" "$1"; then alike=0; else alike=$((alike + 1)); fi
    [ "$alike" -lt 3 ] || return 0
    cp "$1" "$previous"
  done
  return 1
}

# Waits until the screen is drawn and still (a window just mapped may not have painted yet).
# Leaves the last screenshot in FILE. A blinking text cursor keeps the screen from being still:
# wait for a pixel there instead.
e2e_wait_drawn() {  # FILE
  e2e_wait_still "$1" e2e_screenshot e2e_differ || { echo "the screen kept changing" >&2; return 1; }
}

# Waits until the pixel at X, Y is of colour "R G B"; leaves the screenshot in FILE.
e2e_wait_pixel() {  # FILE X Y "R G B"
  for _ in $(seq 100); do
    e2e_screenshot "$1"
    [ "$(e2e_pixel "$1" "$2" "$3")" = "$4" ] && return 0
    sleep 0.1
  done
  echo "the pixel at $2, $3 is $(e2e_pixel "$1" "$2" "$3"), not $4" >&2; return 1
}

# Waits until the screen differs from FILE and is drawn and still again; the new screen goes
# into FILE. For an action whose effect shows.
e2e_wait_change() {  # FILE
  local now=$E2E_TMP/change-now.png
  for _ in $(seq 50); do
    e2e_screenshot "$now"
    if e2e_differ "$1" "$now"; then e2e_wait_drawn "$1"; return; fi
    sleep 0.1
  done
  echo "the screen did not change" >&2; return 1
}

# Prints "R G B" of the pixel at x, y of a PNG.
e2e_pixel() {  # FILE X Y
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# ---- The tally console's places, from the window's client area (X Y WIDTH HEIGHT, as
# `xdotool getwindowgeometry --shell` gives them). The answer panel is 110 high along the bottom,
# its buttons 57 high at 29 from its top; "?" is the 23 x 22 button at the top left.

e2e_vote_answer() {  # SHARE-NUMERATOR SHARE-DENOMINATOR: clicks the button at that share across
  xdotool mousemove $((X + WIDTH * $1 / $2)) $((Y + HEIGHT - 110 + 57)) click 1
}
e2e_vote_settings() { xdotool mousemove $((X + 11)) $((Y + 11)) click 1; }
# The first bar holds a vote here: a bar from x = 63 of the window, 40 above the panel.
e2e_vote_first_bar() { xdotool mousemove $((X + 110)) $((Y + HEIGHT - 110 - 40)) click 1; }
# In the settings window: the question's edit, and the question's colour swatch (group box at
# 16, 288; its panel at 216, 106), which opens the colour dialog.
e2e_vote_question_edit() { xdotool mousemove $((X + 200)) $((Y + 266)) click 1; }
e2e_vote_question_colour() { xdotool mousemove $((X + 16 + 216 + 12)) $((Y + 288 + 106 + 12)) click 1; }
# In the correction dialog: its OK button.
e2e_vote_correction_ok() { xdotool mousemove $((X + 173)) $((Y + 28)) click 1; }

# ---- The reaction display's places on a 1024 x 768 screen. The count boxes lie at left 56,
# tops 138, 348, 558, 129 x 73; the picture button at left 692, top 288, 249 x 73; the scene's
# X at the bottom right, whose lowest rows (746 ... 767) lie below every marker.

# The rightmost column of exactly the colour "R,G,B" in FILE over rows FIRST to LAST spaced wider
# than a marker is high, so markers lying over the bar's end in some rows cannot hide it in all.
e2e_scene_bar_end() {  # FILE FIRST-ROW LAST-ROW "R,G,B"
  local y
  for ((y = $2; y <= $3; y += 9)); do
    convert "$1" -crop 1024x1+0+"$y" +repage -depth 8 txt:- |
      awk -v c="($4)" -F'[ :,]+' 'index($0, c) { if ($1 + 0 > m) m = $1 + 0 } END { print m + 0 }'
  done | sort -n | tail -n 1
}

# The scene's bars in FILE after the counts 12, 5 and 3 on a screen 1024 wide: of the total 20,
# 614.4 -> 614, 256 and 153.6 -> 154; bars start at x = 1, so a bar w wide ends at column w. Bands
# are 256 rows high at 0, 256, 512. Says where each ends; fails at the first that is off.
e2e_check_scene_bars() {  # FILE
  local name first last colour width end
  while read -r name first last colour width; do
    end=$(e2e_scene_bar_end "$1" "$first" "$last" "$colour")
    echo "$name bar ends at column $end (expected $width)"
    [ "$end" -eq "$width" ] || { echo "FAIL: $name bar"; return 1; }
  done <<'BARS'
green 20 250 0,255,0 614
yellow 276 510 255,255,0 256
red 532 760 255,0,0 154
BARS
}

# Types the three counts into the entry screen's boxes, each replacing what was there.
e2e_moodscreen_counts() {  # LIKED INDIFFERENT DISLIKED
  local row=0 count
  for count in "$@"; do
    xdotool mousemove 120 $((174 + 210 * row)) click 1 key ctrl+a type "$count"
    row=$((row + 1))
  done
}
e2e_moodscreen_picture_button() { xdotool mousemove 816 324 click 1; }
e2e_moodscreen_close_scene() { xdotool mousemove 1012 767 click 1; }

# Counts the pixels of a colour (within 12%) in a rectangle of a screenshot. Without the alpha
# channel a screenshot may have: ImageMagick 7 (Debian 13) averages it into the mean.
e2e_count_colour() {  # FILE GEOMETRY COLOUR
  convert "$1" -alpha off -crop "$2" +repage -fuzz 12% -fill black +opaque "$3" \
    -fill white -opaque "$3" -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

# ---- The Windows build under Wine (tests/windows/*.sh).

# Starts the private 1024 x 768 Xvfb, sets `build` to BUILD's absolute path and points every
# wine_run at the build's Wine folder and that display. With --own-prefix every run of the test
# shares one prefix in its temporary folder (for a test that looks at what Wine kept), instead of
# a fresh one a run.
wine_start() {  # BUILD [--own-prefix]
  build=$(cd "$1" && pwd)
  e2e_start_x 1024x768
  export VM_WINE_ROOT=${VM_WINE_ROOT:-$build/wine} VM_WINE_DISPLAY=$DISPLAY
  if [ "${2:-}" = --own-prefix ]; then export VM_WINE_PREFIX=$E2E_TMP/prefix; fi
}

# Runs a Windows program or command under Wine (scripts/wine-run).
wine_run() { bash "$E2E_SCRIPTS/wine-run" "$@"; }

# Starts a Windows program under Wine as the test's program, as e2e_run does: E2E_PROGRAM is
# wine-run's own process, which a kill ends with the program.
wine_launch() {  # PROGRAM.exe [ARGUMENTS...]
  bash "$E2E_SCRIPTS/wine-run" "$@" >"$E2E_TMP/program.log" 2>&1 &
  E2E_PROGRAM=$!
}

# Makes the locales named (ru_RU.UTF-8, ...) in the test's folder for the programs it starts
# (LOCPATH), from the C library's sources, without root: Wine takes the system's language and the
# encoding of file names from the locale.
wine_locales() {  # LOCALE...
  local locale
  mkdir -p "$E2E_TMP/locale"
  for locale in "$@"; do
    localedef -i "${locale%%.*}" -f UTF-8 "$E2E_TMP/locale/$locale" || return 1
  done
  export LOCPATH=$E2E_TMP/locale
}

# What Wine keeps of its prefix between sessions, in FOLDER: the keys and values of the
# registry's three files (without the times Wine stamps on each key, and without the display
# adapter's and monitor's device class keys and, on Wine 10, the monitor's device interface, which
# Wine's display driver makes anew at every start whatever program runs) and every folder and
# file of the prefix's drive with its size. Saved as Wine saves it at the end of a session
# (wine_run ends its session).
wine_snapshot() {  # FOLDER [ROOT-OF-FILES]
  mkdir -p "$1"
  local file
  for file in user.reg system.reg userdef.reg; do
    awk '
      /^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key)
               own = tolower(key) ~ /^\[system\\\\(currentcontrolset|controlset001)\\\\control\\\\(class\\\\\{4d36e96[8e]-e325-11ce-bfc1-08002be10318\}|deviceclasses\\\\\{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7\})/
               if (!own) print key; next }
      /^#time=/ || /^;; All keys/ { next }
      !own { print }' "$VM_WINE_PREFIX/$file" >"$1/$file"
  done
  (cd "$VM_WINE_PREFIX/${2:-drive_c}" && find . -printf '%p %s\n' | sort) >"$1/files.txt"
}

# Fails, naming what differs, when two snapshots of wine_snapshot differ.
wine_snapshot_same() {  # BEFORE AFTER
  local file same=0
  for file in user.reg system.reg userdef.reg files.txt; do
    diff "$1/$file" "$2/$file" >"$2/$file.diff" || { echo "$file changed:"; cat "$2/$file.diff"; same=1; }
  done
  return "$same"
}

# Without a window manager Wine frames some windows itself inside their X window (the settings
# window) and leaves others unframed (the main window). The client area, which the places above
# count from, is then found from the window's known client size: borders alike, caption on top.
# Sets X Y WIDTH HEIGHT.
wine_client() {  # WINDOW CLIENT-WIDTH CLIENT-HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local border=$(((WIDTH - $2) / 2))
  X=$((X + border)) Y=$((Y + HEIGHT - $3 - border)) WIDTH=$2 HEIGHT=$3
}
