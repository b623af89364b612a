#!/usr/bin/env bash
# Starts the built reaction display under Xvfb, types 12, 5 and 3 into the entry screen, clicks
# the picture button and checks the three bar widths in a screenshot; then "X" must end it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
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

e2e_check_scene_bars "$E2E_TMP/scene.png" || exit 1

e2e_moodscreen_close_scene
e2e_wait_exit || fail "X did not end the program"
wait "$E2E_PROGRAM" || fail "exit status $?"
E2E_PROGRAM=
echo "PASS"
