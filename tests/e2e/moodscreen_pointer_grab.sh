#!/usr/bin/env bash
# The result scene arranges its markers without holding the pointer for every X client: the
# program is stopped (under gdb, no window manager) at each scatter of a band, and another client
# then grabs the pointer and lets it go. A program stopped or hung there would otherwise leave
# the whole display without a pointer.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/program.log" "$E2E_TMP/probes.log" | tail -20; exit 1; }
command -v gdb >/dev/null || { echo "SKIP: gdb is not installed"; exit 77; }
e2e_start_x 1024x768
probe=$build/tests/e2e/pointer_grab_probe
cat >"$E2E_TMP/gdb.cmd" <<GDB
set pagination off
set breakpoint pending on
break ScatterBand
commands
silent
shell $probe >>"$E2E_TMP/probes.log"
continue
end
run
GDB
: >"$E2E_TMP/probes.log"
e2e_run gdb -q -nx -batch -x "$E2E_TMP/gdb.cmd" --args "$build/moodscreen/moodscreen"
e2e_wait_role Form1 >/dev/null
e2e_moodscreen_counts 30 30 30
e2e_moodscreen_picture_button
scene=$(e2e_wait_role Form2)
e2e_wait_drawn "$E2E_TMP/scene.png"
# Shown: a resize arranges the scene again, three bands each time.
probes() { wc -l <"$E2E_TMP/probes.log"; }
at_least() { [ "$(probes)" -ge "$1" ]; }
before=$(probes)
for size in "900 700" "1024 768"; do
  xdotool windowsize "$scene" $size
  e2e_wait_until 10 at_least $((before + 3)) ||
    fail "no scatter after a resize to $size"
  before=$(probes)
done
echo "pointer seen from another client at each scatter: $(sort "$E2E_TMP/probes.log" | uniq -c | xargs)"
! grep -q grabbed "$E2E_TMP/probes.log" || fail "the pointer was grabbed while the scene arranged itself"
grep -q free "$E2E_TMP/probes.log" || fail "no probe ran"
e2e_moodscreen_close_scene
e2e_wait_exit 20 || fail "X did not end the program"
E2E_PROGRAM=
echo "PASS"
