#!/usr/bin/env bash
# Starts each program without a display, and with one that cannot be opened: one line on standard
# error in the program's own words, exit status 1, no abort.
set -euo pipefail
build=$1
fail() { echo "FAIL: $*"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for program in vote moodscreen; do
  for display in "" ":4096" "/tmp/no-such-folder/x:0"; do
    code=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" HOME="$tmp" \
      timeout 20 "$build/$program/$program" >"$tmp/out" 2>"$tmp/err" || code=$?
    what="$program with DISPLAY=\"$display\""
    [ "$code" -eq 1 ] || { cat "$tmp/err"; fail "$what: exit status $code"; }
    [ ! -s "$tmp/out" ] || fail "$what wrote to standard output"
    [ "$(grep -c '' "$tmp/err")" -eq 1 ] || { cat "$tmp/err"; fail "$what: not one line"; }
    grep -q "^$program: не удалось открыть дисплей" "$tmp/err" || { cat "$tmp/err"; fail "$what"; }
    echo "$what: $(cat "$tmp/err")"
  done
done
echo "PASS"
