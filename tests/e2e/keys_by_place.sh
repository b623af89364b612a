#!/usr/bin/env bash
# With a Russian layout alone (no Latin layout beside it), the shortcuts answer the keys at their
# Latin letters' places, as office programs' do: Ctrl+Я takes a vote back as Ctrl+Z does, Ctrl+Б
# opens the settings as Ctrl+, does, and Ctrl+Shift+С there the question's colour.
set -euo pipefail
source "$(dirname "$0")/../../scripts/e2e-lib.sh"
build=$1
e2e_start_x 1024x768
fail() { echo "FAIL: $*"; exit 1; }
setxkbmap -layout ru
setxkbmap -query | grep -q '^layout: *ru$' || fail "the ru layout is not the only one"
e2e_run "$build/vote/vote"
window=$(e2e_wait_window 'Голосование')
xdotool windowfocus --sync "$window"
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
settings=$(e2e_wait_window 'Настройки') || fail "Ctrl+Б did not open the settings"
xdotool windowfocus --sync "$settings"
xdotool key ctrl+shift+Cyrillic_ES
e2e_wait_window '[Цц]вет|Colou?r' >/dev/null || fail "Ctrl+Shift+С did not open the colour dialog"
echo PASS
