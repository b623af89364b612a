#!/usr/bin/env bash
# Starts the built tally console under Xvfb, clicks the "Да" button three times and checks that
# its orange bar grows in a screenshot.
source "$(dirname "$0")/../../scripts/e2e-lib.sh"
build=$1
e2e_start_x 1024x768
e2e_run "$build/vote/vote"
window=$(e2e_wait_window 'Голосование')
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT of the client area

# Orange pixels (the "Да" bar and its legend box) inside the chart, above the button panel.
orange_pixels() {
  convert "$1" -crop "${WIDTH}x$((HEIGHT - 110))+${X}+${Y}" +repage -fuzz 12% \
    -fill black +opaque 'rgb(255,128,0)' -fill white -opaque 'rgb(255,128,0)' \
    -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

e2e_screenshot "$E2E_TMP/before.png"
before=$(orange_pixels "$E2E_TMP/before.png")

# The "Да" button is the right half of the panel along the window's bottom.
for _ in 1 2 3; do
  xdotool mousemove --window "$window" $((WIDTH * 3 / 4)) $((HEIGHT - 110 + 57)) click 1
  sleep 0.2
done
sleep 0.5
e2e_screenshot "$E2E_TMP/after.png"
after=$(orange_pixels "$E2E_TMP/after.png")
if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP/before.png" "$E2E_TMP/after.png" "$E2E_SHOTS/"; fi

echo "orange pixels before: $before, after three votes: $after"
if [ "$after" -le $((before + 2000)) ]; then
  echo "FAIL: the bar did not grow"
  exit 1
fi
echo "PASS"
