#!/usr/bin/env bash
# Both Windows programs store nothing: after a session under Wine that opens every window and
# dialog (the tally console, its settings, Qt's colour dialog with a custom colour added, the
# correction dialog, the close question; the entry screen and the scene), the prefix's registry
# files and the user's folders are as they were before it.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
fail() { echo "FAIL: $*"; exit 1; }
wine_start "$1" --own-prefix
wine_run cmd /c exit 0  # the prefix made and Wine's own first start done

# What Wine keeps of a session: the registry's three files and the user's folders.
snapshot() {  # FOLDER
  mkdir -p "$1"
  cp "$VM_WINE_PREFIX"/{user,system,userdef}.reg "$1/"
  (cd "$VM_WINE_PREFIX/drive_c/users" && find . -printf '%p %s\n' | sort) >"$1/files.txt"
}
snapshot "$E2E_TMP/before"

windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }

wine_launch "$build/vote.exe"
window=$(e2e_wait_window '^Голосование по вопросу:$')
wine_client "$window" 688 453
e2e_wait_drawn "$E2E_TMP/nothing-vote.png"
e2e_vote_answer 3 4
# The correction dialog, left with Esc.
xdotool mousemove $((X + WIDTH * 3 / 5)) $((Y + HEIGHT - 110 - 40)) click 1
e2e_wait_window '^правка значения' >/dev/null
xdotool key Escape
e2e_wait_window_gone '^правка значения'
# The settings, and from them Qt's colour dialog: a custom colour added, then OK.
wine_client "$window" 688 453
e2e_vote_settings
settings=$(e2e_wait_window '^Настройки$')
wine_client "$settings" 688 493
windows >"$E2E_TMP/windows-before.txt"
e2e_vote_question_colour
for _ in $(seq 100); do
  windows >"$E2E_TMP/windows-now.txt"
  colour=$(comm -13 "$E2E_TMP/windows-before.txt" "$E2E_TMP/windows-now.txt" | head -n 1)
  [ -n "$colour" ] && break
  sleep 0.1
done
[ -n "$colour" ] || fail "the colour dialog did not open"
# Framed by Wine inside its X window (4 px borders, a 25 px caption); its text cursor blinks, so
# the screen is never still. Its "Добавить к пользовательским цветам" at 118, 333 and OK at
# 387, 368 of the client area.
e2e_wait_until 10 sh -c "xdotool getwindowgeometry '$colour' >/dev/null"
eval "$(xdotool getwindowgeometry --shell "$colour")"
wine_client "$colour" $((WIDTH - 8)) $((HEIGHT - 33))
xdotool mousemove $((X + 118)) $((Y + 333)) click 1
e2e_screenshot "$E2E_TMP/nothing-colour.png"
xdotool mousemove $((X + 387)) $((Y + 368)) click 1
e2e_wait_until 10 sh -c "! xdotool search --onlyvisible --name '' | grep -qx '$colour'" ||
  fail "the colour dialog stayed"
xdotool key alt+F4
e2e_wait_window_gone '^Настройки$'
# The close question, answered Yes.
wine_client "$window" 688 453
xdotool mousemove $((X + 300)) $((Y + 10)) click 1 key alt+F4
e2e_wait_window '^Vote$' >/dev/null
xdotool key y
e2e_wait_exit 15 || fail "vote did not end"
wait "$E2E_PROGRAM" || true

wine_launch "$build/moodscreen.exe"
e2e_wait_pixel "$E2E_TMP/nothing-entry.png" 150 150 "0 255 0" || fail "no entry screen"
e2e_moodscreen_counts 2 1 1
e2e_moodscreen_picture_button
e2e_wait_pixel "$E2E_TMP/nothing-scene.png" 5 700 "255 0 0" || fail "no scene"
e2e_wait_drawn "$E2E_TMP/nothing-scene.png"
xdotool mousemove 1010 756 click 1
e2e_wait_exit 15 || fail "moodscreen did not end"
wait "$E2E_PROGRAM" || true

wine_run cmd /c exit 0  # the registry saved as Wine keeps it between sessions
snapshot "$E2E_TMP/after"
# The keys and values are what count: Wine stamps each key with the time it was saved. Wine's
# display driver also makes the display adapter's and the monitor's device class keys anew at
# every start (the driver's date in them, their class names dropped), and Wine 10 the monitor's
# device interface (its instance name's case): those keys are Wine's own, whatever program runs.
# Wine 10 names the control set ControlSet001, Wine 8 CurrentControlSet.
keys_and_values() {  # FILE
  awk '
    /^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key)
             own = tolower(key) ~ /^\[system\\\\(currentcontrolset|controlset001)\\\\control\\\\(class\\\\\{4d36e96[8e]-e325-11ce-bfc1-08002be10318\}|deviceclasses\\\\\{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7\})/
             if (!own) print key; next }
    /^#time=/ || /^;; All keys/ { next }
    !own { print }' "$1"
}
changed=0
for file in user.reg system.reg userdef.reg; do
  if ! diff <(keys_and_values "$E2E_TMP/before/$file") <(keys_and_values "$E2E_TMP/after/$file"); then
    echo "FAIL: $file changed"; changed=1
  fi
done
diff "$E2E_TMP/before/files.txt" "$E2E_TMP/after/files.txt" || { echo "FAIL: the user's folders changed"; changed=1; }
if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP"/nothing-*.png "$E2E_SHOTS/"; fi
[ "$changed" -eq 0 ] || exit 1
echo "PASS: nothing written to the registry or the user's folders"
