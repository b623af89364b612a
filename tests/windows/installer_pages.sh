#!/usr/bin/env bash
# The installer's and the uninstaller's every page and question, walked with the keyboard as a
# user would on a Russian and on an English system: each page drawn in turn, the install and the
# uninstall ending with their status, the questions (already installed, a program running)
# cancelled. With E2E_SHOTS the screenshots of every page are kept there.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
fail() { echo "FAIL: $*"; exit 1; }
wine_start "$1"
wine_locales en_US.UTF-8 ru_RU.UTF-8

(cd "$E2E_TMP" && cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$E2E_TMP/packages" \
  >"$E2E_TMP/cpack.log" 2>&1) || { cat "$E2E_TMP/cpack.log"; fail "cpack failed"; }
installer=$(ls "$E2E_TMP"/packages/vote-moodscreen-*-win64.exe)
user=$(id -un)
screen=$E2E_TMP/screen.png

# Whether two screenshots differ by more than a text cursor (the licence's box blinks one).
differ() {  # FILE FILE
  local changed
  changed=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [ "${changed%% *}" -gt 50 ]
}

# Waits for the next page (the screen changed, then still) and keeps it as NAME.
page() {  # NAME
  local now=$E2E_TMP/now.png
  for _ in $(seq 100); do
    e2e_screenshot "$now"
    if differ "$screen" "$now"; then
      e2e_wait_still "$screen" e2e_screenshot differ || fail "the $1 page kept changing ($language)"
      cp "$screen" "$E2E_TMP/installer-$language-$1.png"
      return
    fi
    sleep 0.1
  done
  fail "no $1 page ($language)"
}

# Presses the key in the installer's window (the keyboard follows the pointer there).
press() {  # KEY
  xdotool key "$1"
}

# Clicks Cancel in the question on top, the right-most of its buttons: Wine's message box takes
# no key until it has been clicked.
cancel_question() {
  local geometry x y width height
  geometry=$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '' | tail -1)")
  x=$(sed -n 's/^X=//p' <<<"$geometry") y=$(sed -n 's/^Y=//p' <<<"$geometry")
  width=$(sed -n 's/^WIDTH=//p' <<<"$geometry") height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  xdotool mousemove $((x + width - 70)) $((y + height - 20)) click 1
}

# Runs the installer or uninstaller in the background; `wait_for rc` then checks its status.
start() {  # PROGRAM [ARGUMENTS...]
  env LC_ALL="$locale" LANG="$locale" bash "$E2E_SCRIPTS/wine-run" "$@" >"$E2E_TMP/run.log" 2>&1 &
  running=$!
}
ended_with() {  # STATUS WHAT (Windows' status; Wine's process gives its low 8 bits)
  e2e_wait_until 30 sh -c "! kill -0 $running" || fail "$2 did not end ($language)"
  local rc=0
  wait "$running" || rc=$?
  [ "$rc" -eq $(($1 % 256)) ] || { cat "$E2E_TMP/run.log"; fail "$2 ended with status $rc, not $1 ($language)"; }
  # The screen without its window, for the next page to differ from.
  e2e_wait_still "$screen" e2e_screenshot differ || fail "the screen kept changing after $2"
}

for language in ru en; do
  case $language in
    ru) locale=ru_RU.UTF-8 ;;
    en) locale=en_US.UTF-8 ;;
  esac
  export VM_WINE_PREFIX=$E2E_TMP/prefix-$language
  folder=$VM_WINE_PREFIX/drive_c/users/$user/AppData/Local/Programs/vote-moodscreen
  wine_run cmd /c exit 0
  e2e_screenshot "$screen"

  start "$installer"
  page 1-welcome
  # The welcome and finish pages' picture, at the left of the window.
  eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '' | tail -1)")"
  picture=$(e2e_pixel "$screen" $((X + 20)) $((Y + HEIGHT / 2)))
  press Return
  page 2-licence
  press Return  # I agree
  page 3-folder
  press Return
  page 4-start-menu
  press Return  # Install
  e2e_wait_until 60 test -f "$folder/Uninstall.exe" || fail "nothing installed ($language)"
  e2e_wait_pixel "$screen" $((X + 20)) $((Y + HEIGHT / 2)) "$picture" >/dev/null ||
    fail "no finish page ($language)"
  e2e_wait_still "$screen" e2e_screenshot differ || fail "the finish page kept changing"
  cp "$screen" "$E2E_TMP/installer-$language-5-finish.png"
  press Return
  ended_with 0 "the install"

  # Again: the question whether to remove the installed version first, cancelled.
  start "$installer"
  page 6-already-installed
  cancel_question
  ended_with 1602 "the cancelled install"

  # With vote running: the question to close it, cancelled.
  VM_WINE_JOIN= wine_launch "C:\\users\\$user\\AppData\\Local\\Programs\\vote-moodscreen\\vote.exe"
  e2e_wait_window '^Голосование по вопросу:$' >/dev/null
  e2e_wait_drawn "$screen"
  VM_WINE_JOIN=1 start "$installer"
  page 7-program-running
  cancel_question
  ended_with 32 "the install over a running program"
  kill "$E2E_PROGRAM"
  e2e_wait_exit 10 || fail "vote did not end"
  wait "$E2E_PROGRAM" || true
  E2E_PROGRAM=
  e2e_wait_drawn "$screen"

  # The uninstaller from its Start-menu entry's command: its question, its progress, its end.
  VM_WINE_WAIT=1 start "C:\\users\\$user\\AppData\\Local\\Programs\\vote-moodscreen\\Uninstall.exe" \
    "_?=C:\\users\\$user\\AppData\\Local\\Programs\\vote-moodscreen"
  page 8-uninstall
  press Return  # Uninstall
  e2e_wait_until 60 test ! -f "$folder/vote.exe" || fail "nothing uninstalled ($language)"
  page 9-uninstalled
  press Return  # Close
  ended_with 0 "the uninstall"
  e2e_wait_until 30 test ! -e "$folder" || { ls -la "$folder"; fail "the uninstall left its folder ($language)"; }
done
if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP"/installer-*.png "$E2E_SHOTS/"; fi
echo "PASS: every page of the installer and uninstaller, in Russian and in English"
