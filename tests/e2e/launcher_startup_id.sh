#!/usr/bin/env bash
# Each program started by a launcher with a startup id (DESKTOP_STARTUP_ID) ends the launch's
# busy feedback once its window is shown: the one "remove:" message for that id on the root
# window, as another X client sees it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; cat "$E2E_TMP/probe.log" "$E2E_TMP/program.log" 2>/dev/null | tail; exit 1; }
e2e_start_x 1024x768
for program in vote moodscreen; do
  id="launcher-$program-1_TIME1234"
  "$build/tests/e2e/startup_info_probe" 15 >"$E2E_TMP/probe.log" &
  probe=$!
  e2e_wait_until 10 grep -qx ready "$E2E_TMP/probe.log" || fail "the probe does not listen"
  DESKTOP_STARTUP_ID=$id e2e_run "$build/$program/$program"
  wait "$probe" || fail "$program: no remove message for its startup id"
  grep -qx "remove: ID=$id" "$E2E_TMP/probe.log" || fail "$program: $(cat "$E2E_TMP/probe.log")"
  kill "$E2E_PROGRAM"
  wait "$E2E_PROGRAM" 2>/dev/null || true
done
echo PASS
