#!/usr/bin/env bash
# A clean session ends with status 0 in each setting that loads more of the system's libraries:
# Russian locales that are not UTF-8 (KOI8-R, CP1251), where libX11 loads its locale database,
# and GNOME's platform theme, where GTK starts. In the sanitizer build that is the leak check:
# LeakSanitizer ends the program with status 1 at any leak not suppressed (tests/lsan.supp),
# where the system's libraries keep memory until the process ends.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log"; exit 1; }
command -v localedef >/dev/null || fail "localedef is not installed"
[ -e /usr/share/i18n/locales/ru_RU ] || fail "the locale sources are not installed (package locales)"
e2e_start_x 1024x768
# The locales in a folder of the test's own, not the system's.
mkdir -p "$E2E_TMP/locales"
for charset in KOI8-R CP1251; do
  localedef -i ru_RU -f "$charset" "$E2E_TMP/locales/ru_RU.$charset" 2>/dev/null ||
    [ -e "$E2E_TMP/locales/ru_RU.$charset/LC_CTYPE" ] || fail "localedef ru_RU.$charset failed"
done

shown() { xdotool search --onlyvisible --pid "$E2E_PROGRAM" 2>/dev/null | head -n 1 | grep .; }

session() {  # PROGRAM ENV...
  local program=$1 code=0
  shift
  env LOCPATH="$E2E_TMP/locales" "$@" QT_QPA_PLATFORM=xcb "$program" >"$E2E_TMP/program.log" 2>&1 &
  E2E_PROGRAM=$!
  # By the process: the window's title is not looked at here.
  e2e_wait_until 10 shown >/dev/null || fail "$(basename "$program") with $*: no window"
  e2e_answers "$(shown)" || fail "$(basename "$program") with $*: does not answer"
  kill -TERM "$E2E_PROGRAM"
  e2e_wait_exit 30 || fail "$(basename "$program") with $*: SIGTERM did not end it"
  wait "$E2E_PROGRAM" || code=$?
  E2E_PROGRAM=
  [ "$code" = 0 ] || fail "$(basename "$program") with $*: ended with status $code"
  echo "$(basename "$program") with $*: ended with status 0"
}

for program in vote moodscreen; do
  session "$build/$program/$program" LANG=ru_RU.KOI8-R LC_ALL=ru_RU.KOI8-R
  session "$build/$program/$program" LANG=ru_RU.CP1251 LC_ALL=ru_RU.CP1251
  session "$build/$program/$program" QT_QPA_PLATFORMTHEME=gtk3
done
echo "PASS"
