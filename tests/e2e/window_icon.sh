#!/usr/bin/env bash
# Each program's windows carry its icon at every size the desktop's installed icons come in, 16 to
# 256 pixels, so that a window manager, a task bar or a switcher scales none of them.
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
e2e_start_x 1024x768
want="16 24 32 48 64 128 256"
# program | how its first window is found
for case in "vote|e2e_wait_window ^Голосование" "moodscreen|e2e_wait_role Form1"; do
  IFS='|' read -r program find <<<"$case"
  e2e_run "$build/$program/$program"
  window=$($find) || fail "$program showed no window"
  # The whole property (xprop shows only its start unless told its length).
  sizes=$(xprop -id "$window" -notype -len 100000000 _NET_WM_ICON |
    sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | sort -n | uniq | tr '\n' ' ')
  for size in $want; do
    grep -qw "${size}x$size" <<<"$sizes" || fail "$program's window icon has no $size x $size:" \
      "only $sizes"
  done
  echo "$program: window icon at $sizes"
  kill "$E2E_PROGRAM"
  wait "$E2E_PROGRAM" 2>/dev/null || true
  E2E_PROGRAM=
done
echo "PASS"
