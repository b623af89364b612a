#!/usr/bin/env bash
# A window's legacy X11 title (WM_NAME, which older window managers and tools read) says the same
# as its _NET_WM_NAME under locales of any character set: C (ASCII), KOI8-R and UTF-8. The
# KOI8-R locale is made in the test's own folder (LOCPATH), from the system's locale sources.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log"; exit 1; }
[ -f /usr/share/i18n/locales/ru_RU ] \
  || fail "the locale sources are not installed (locales; scripts/setup test installs it)"
e2e_start_x 1024x768
mkdir -p "$E2E_TMP/locale"
localedef -i ru_RU -f KOI8-R "$E2E_TMP/locale/ru_RU.KOI8-R" 2>/dev/null \
  || [ -e "$E2E_TMP/locale/ru_RU.KOI8-R/LC_CTYPE" ] || fail "localedef could not make ru_RU.KOI8-R"
# Both as xprop reads them in a UTF-8 locale: the legacy title decoded from its type's encoding.
titles_agree() {  # WINDOW
  local legacy net
  legacy=$(LC_ALL=C.UTF-8 xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME([A-Z_]*) = //p')
  net=$(LC_ALL=C.UTF-8 xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = //p')
  echo "  WM_NAME $legacy, _NET_WM_NAME $net"
  [ -n "$net" ] && [ "$legacy" = "$net" ]
}
# locale, then the work-arounds left out (the last run shows whether Qt alone still needs it)
for run in "C" "ru_RU.KOI8-R" "C.UTF-8" "ru_RU.KOI8-R legacy-titles"; do
  read -r locale off <<<"$run"
  echo "$locale${off:+, without $off}:"
  e2e_run env LOCPATH="$E2E_TMP/locale:/usr/lib/locale" LC_ALL="$locale" \
    VOTETOOLS_QT_WORKAROUNDS_OFF="${off:-${VOTETOOLS_QT_WORKAROUNDS_OFF:-}}" "$build/vote/vote"
  e2e_wait_until 10 sh -c 'xdotool search --onlyvisible --class "^vote$" | grep -q .' \
    || fail "$locale: no window"
  tally=$(xdotool search --onlyvisible --class '^vote$' | head -n 1)
  e2e_wait_focus "$tally" || fail "the tally window did not take the keyboard"
  if [ -n "$off" ]; then
    titles_agree "$tally" && echo "note: Qt alone writes WM_NAME right here" \
      || echo "note: Qt alone still writes WM_NAME mis-encoded here"
    kill "$E2E_PROGRAM"; wait "$E2E_PROGRAM" || true; E2E_PROGRAM=
    continue
  fi
  titles_agree "$tally" || fail "$locale: the tally window's titles differ"
  xdotool key ctrl+comma
  e2e_wait_until 10 sh -c '[ "$(xdotool search --onlyvisible --class "^vote$" | wc -l)" -ge 2 ]' \
    || fail "$locale: no settings window"
  for w in $(xdotool search --onlyvisible --class '^vote$'); do
    titles_agree "$w" || fail "$locale: window $w's titles differ"
  done
  kill "$E2E_PROGRAM"
  e2e_wait_exit 5 || fail "vote did not end"
  wait "$E2E_PROGRAM" || true
  E2E_PROGRAM=
done
echo "PASS"
