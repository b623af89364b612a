#!/usr/bin/env bash
# Starts the built tally console under Xvfb, clicks the "Да" button three times and checks that
# its orange bar grows in a screenshot.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
e2e_start_x 1024x768
e2e_run "$build/vote/vote"
window=$(e2e_wait_window 'Голосование')
eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT of the client area
e2e_wait_drawn "$E2E_TMP/before.png"

# Orange pixels (the "Да" bar and its legend box) inside the chart, above the button panel.
chart_area="${WIDTH}x$((HEIGHT - 110))+${X}+${Y}"
before=$(e2e_count_colour "$E2E_TMP/before.png" "$chart_area" "rgb(255,128,0)")

# The "Да" button is the right half of the panel; each vote shows before the next click.
cp "$E2E_TMP/before.png" "$E2E_TMP/after.png"
for _ in 1 2 3; do
  e2e_vote_answer 3 4
  e2e_wait_change "$E2E_TMP/after.png"
done
after=$(e2e_count_colour "$E2E_TMP/after.png" "$chart_area" "rgb(255,128,0)")
if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP/before.png" "$E2E_TMP/after.png" "$E2E_SHOTS/"; fi

echo "orange pixels before: $before, after three votes: $after"
if [ "$after" -le $((before + 2000)) ]; then
  echo "FAIL: the bar did not grow"
  exit 1
fi
echo "PASS"
