# Helpers for the end-to-end tests, sourced by tests/e2e/*.sh.
# Starts a private Xvfb of the given size and exports DISPLAY; stops it (and the program) on exit.
set -euo pipefail

e2e_start_x() {  # WIDTHxHEIGHT
  local size=${1:-1024x768}
  E2E_TMP=$(mktemp -d)
  local display
  for display in $(seq 90 140); do
    [ -e /tmp/.X11-unix/X$display ] || [ -e /tmp/.X$display-lock ] || break
  done
  # -noreset: by default the server resets when its last client leaves, and refuses connections
  # meanwhile, so a program started right after another one ends (or after xdpyinfo) can fail.
  Xvfb :$display -screen 0 ${size}x24 -nolisten tcp -noreset >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_XVFB=$!
  export DISPLAY=:$display
  trap e2e_stop EXIT
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not start"; cat "$E2E_TMP/xvfb.log"; return 1
}

e2e_stop() {
  [ -n "${E2E_PROGRAM:-}" ] && kill "$E2E_PROGRAM" 2>/dev/null || true
  [ -n "${E2E_XVFB:-}" ] && kill "$E2E_XVFB" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_TMP"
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

e2e_screenshot() {  # FILE.png
  import -window root "$1"
}

# Prints "R G B" of the pixel at x, y of a PNG.
e2e_pixel() {  # FILE X Y
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}
