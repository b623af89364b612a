#!/usr/bin/env bash
# Starts the built reaction display under Xvfb, types 12, 5 and 3 into the entry screen, clicks
# the picture button and checks the three bar widths in a screenshot; then "X" must end it.
set -euo pipefail
source "$(dirname "$0")/../../scripts/e2e-lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
e2e_start_x 1024x768
e2e_run "$build/moodscreen/moodscreen"
e2e_wait_role Form1 >/dev/null
e2e_wait_pixel "$E2E_TMP/entry.png" 150 150 "0 255 0" || fail "no green box at its place"

e2e_moodscreen_counts 12 5 3
e2e_moodscreen_picture_button
e2e_wait_role Form2 >/dev/null
e2e_wait_drawn "$E2E_TMP/scene.png"
if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP/entry.png" "$E2E_TMP/scene.png" "$E2E_SHOTS/"; fi

# Rightmost pixel of exactly the bar's colour over rows spaced wider than a marker is high, so
# markers lying over the bar's end in some rows cannot hide it in all of them.
bar_end() {  # FIRST-ROW LAST-ROW "R,G,B"
  local rows=() y
  for ((y = $1; y <= $2; y += 9)); do rows+=("$y"); done
  for y in "${rows[@]}"; do
    convert "$E2E_TMP/scene.png" -crop 1024x1+0+"$y" +repage -depth 8 txt:- |
      awk -v c="($3)" -F'[ :,]+' 'index($0, c) { if ($1 + 0 > m) m = $1 + 0 } END { print m + 0 }'
  done | sort -n | tail -n 1
}

# Total 20 at W = 1024: 12 -> 614.4 -> 614, 5 -> 256, 3 -> 153.6 -> 154; bars start at x = 1,
# so a bar w wide ends at column w. Bands are 256 rows high at 0, 256, 512.
check() {  # NAME FIRST-ROW LAST-ROW COLOUR WIDTH
  local end
  end=$(bar_end "$2" "$3" "$4")
  echo "$1 bar ends at column $end (expected $5)"
  [ "$end" -eq "$5" ] || fail "$1 bar"
}
check green 20 250 "0,255,0" 614
check yellow 276 510 "255,255,0" 256
check red 532 760 "255,0,0" 154

e2e_moodscreen_close_scene
e2e_wait_exit || fail "X did not end the program"
wait "$E2E_PROGRAM" || fail "exit status $?"
E2E_PROGRAM=
echo "PASS"
