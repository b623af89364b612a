#!/usr/bin/env bash
# On a Russian layout, vote's shortcuts answer the keys at their Latin letters' places, as Wine
# hands them over (the key's place as its scan code): Ctrl+Я takes a vote back as Ctrl+Z does,
# and Ctrl+Б, which Windows reports as the Б of the comma key, opens the settings as Ctrl+, does.
# The X keyboard is the usual pair, Latin and Russian, switched to Russian: Wine finds the keys'
# places from the X server's layout when it starts, which for a Russian layout alone it cannot do
# in a UTF-8 locale (Wine 8 translates each key's symbol to one byte), and then hands every
# Cyrillic key over with a made-up scan code.
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
fail() { echo "FAIL: $*"; exit 1; }
wine_start "$1"
setxkbmap -layout us,ru

wine_launch "$build/vote.exe"
window=$(e2e_wait_window '^Голосование по вопросу:$')
e2e_wait_drawn "$E2E_TMP/screen.png"
xdotool key ISO_Next_Group  # to the Russian layout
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
e2e_wait_window '^Настройки$' >/dev/null || fail "Ctrl+Б did not open the settings"
echo "PASS"
