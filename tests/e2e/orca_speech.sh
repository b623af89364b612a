#!/usr/bin/env bash
# What Orca says, read from its own speech log: each vote, take-back and change of view in the
# tally console, also in a quick burst, and moodscreen's result when its scene is shown.
# Arguments: the build folder, then "wayland" for the programs on native Wayland (under weston,
# nested in the X server, which gets the keys from xdotool; Orca runs on the X server).
if [ -z "${E2E_IN_BUS:-}" ]; then E2E_IN_BUS=1 exec dbus-run-session -- bash "$0" "$@"; fi
source "$(dirname "$0")/lib.sh"
build=$1
platform=${2:-x11}
if [ "$platform" = wayland ]; then
  why=$(e2e_have_wayland) || { echo "SKIP: $why"; exit 77; }
  why=$(e2e_have_atspi) || { echo "SKIP: $why"; exit 77; }
  command -v orca >/dev/null || { echo "SKIP: orca is not installed (bash scripts/setup test)"; exit 77; }
fi
command -v orca >/dev/null || { echo "orca is not installed (bash scripts/setup test)"; exit 1; }
e2e_start_x 1024x768
fail() { echo "FAIL: $* ($E2E_TMP)"; tail -3 "$E2E_TMP/orca.out"; grep "SPEECH OUTPUT" "$said" | cut -c1-160; exit 1; }
e2e_start_atspi
e2e_wait_until 10 dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
  org.a11y.Bus.GetAddress
said=$E2E_TMP/orca.log
mkdir -p "$E2E_TMP/orca-home"
# No speech server (no sound here): Orca logs what it would say all the same. One named that is
# not there keeps the client from spawning one, which can hang without an audio device.
# Orca buffers its log in a file; written to a terminal it writes each line at once, so it runs
# on the pseudo-terminal of script(1), which copies the lines into the log as they come.
SPEECHD_ADDRESS="unix_socket:$E2E_TMP/no-speech-server" HOME="$E2E_TMP/orca-home" \
  GSETTINGS_BACKEND=memory script -qfec "orca --replace -u '$E2E_TMP/orca-home/prefs' \
  --debug-file /dev/stdout" "$said" >"$E2E_TMP/orca.out" 2>&1 </dev/null &
orca=$!
trap 'kill $orca 2>/dev/null || true; e2e_stop' EXIT
e2e_wait_until 30 grep -q "SPEECH OUTPUT: 'Screen reader on" "$said" || fail "Orca did not start"

# Waits until Orca has said TEXT as the programs' Qt sends it: from Qt 6.8 on an announcement,
# which Orca says as it is (a notification's text would follow its role, said on its own);
# before, a notification that showed, which Orca says with its role.
qt=$(readlink -f "$(ldd "$build/vote/vote" | awk '/libQt6Core\.so/ {print $3}')")
qt=${qt##*.so.}
if [ "$(printf '%s\n' 6.8 "$qt" | sort -V | head -n 1)" = 6.8 ]; then
  spoken() {
    grep -a "SPEECH OUTPUT: '" "$said" | sed "s/.*SPEECH OUTPUT: '//; s/' {.*//" |
      TEXT=$1 awk '($0 == ENVIRON["TEXT"] || $0 == ENVIRON["TEXT"] ".") && last != "notification" \
        { found = 1 } { last = $0 } END { exit !found }'
  }
else
  spoken() { grep -qF "SPEECH OUTPUT: 'notification $1." "$said"; }
fi
echo "Qt $qt"
heard() {  # TEXT
  e2e_wait_until 10 spoken "$1" || fail "Orca did not say: $1"
  echo "said: $1"
}

[ "$platform" = x11 ] || e2e_start_weston
# Starts PROGRAM and waits until its first window has the keyboard: X11 finds the window by
# TITLE, or by ROLE when given; Wayland by TITLE.
start() {  # PROGRAM TITLE [ROLE]
  e2e_run_accessible "$platform" "$@"
  [ -z "$E2E_WINDOW" ] || xdotool windowfocus --sync "$E2E_WINDOW"
}

start "$build/vote/vote" 'Голосование'
e2e_wait_until 10 grep -qF "SPEECH OUTPUT: 'Голосование по вопросу: frame" "$said" ||
  fail "Orca did not find the tally window"
xdotool key 2
heard "Да: 1"
# A burst, as a quick operator types it: each one said, none lost.
xdotool key 2 1 ctrl+z F11 2 Escape
for text in "Да: 2" "Нет: 1" "Голос отменён. Нет: 0" "Полный экран" "Да: 3" "Обычный вид"; do
  heard "$text"
done
kill "$E2E_PROGRAM"
wait "$E2E_PROGRAM" 2>/dev/null || true

start "$build/moodscreen/moodscreen" . Form1
xdotool key ctrl+a type 12
xdotool key Tab ctrl+a type 5
xdotool key Tab ctrl+a type 3
xdotool key Return
heard "Понравилось: 12, 60%. Безразлично: 5, 25%. Не понравилось: 3, 15%"
grep "SPEECH OUTPUT" "$said" | tail -3 | cut -c1-150
echo PASS
