#!/usr/bin/env bash
# Each work-around of toolkit/qtfixes/workarounds.h switched off in turn (VOTETOOLS_QT_WORKAROUNDS_OFF),
# with the test that pins it: where its fault shows on the running Qt (the test fails), it is
# still needed there. The table says on which Qt each one is needed; a verdict that differs
# fails the test, so that a Qt upgrade points at the entry to look at again.
# Arguments: the build folder and the running Qt's version (CMake's Qt6_VERSION).
set -uo pipefail
build=$1
qt=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
case $qt in
  6.4.*) column=3 ;;
  6.8.*) column=4 ;;
  *) echo "SKIP: no verdicts recorded for Qt $qt: add its column"; exit 77 ;;
esac

# switch, the pinning test (a Qt test's binary and function, or an end-to-end script with its
# arguments), needed on Qt 6.4.2, needed on Qt 6.8.2 (y or n).
verdicts=(
  "display-check|e2e no_display.sh|y|y"
  "threads-under-limit|e2e memory_limits.sh|y|y"
  "paint-threads|e2e process_limits.sh|y|y"
  # Not shown on either Qt with paint-threads on: its pool's threads are started ahead, or
  # Qt 6.8's pool is off.
  "conversion-strips|unit tst_paintedcontrols picturesAreDrawnWithoutOtherThreads|n|n"
  "colour-layout-guard|unit tst_settings colourDialogTakesAnyImposedSize|y|y"
  "button-focus-out|unit tst_forms aHeldClickSurvivesTheFocusLeaving|y|y"
  # Its fault in Qt's events as the xcb platform hands them over: the burst end to end depends on
  # whether a loaded machine puts presses within one millisecond.
  "key-repeat|unit tst_keyboard heldKeyCountsOnceAKeyTypedFastCountsEachTime|y|y"
  "keys-by-place|e2e keys_by_place.sh|y|y"
  "keys-by-place|e2e keys_by_place.sh wayland|y|y"
  "own-window-activation|e2e window_manager.sh fluxbox|y|y"
  "title-fit|e2e wayland_windows.sh|y|y"
  "minimise-restore|e2e wayland_windows.sh|y|y"
  # Qt 6.8.2 writes WM_NAME right under C and KOI8-R.
  "legacy-titles|e2e legacy_titles.sh|y|n"
  "paste-guard|e2e dead_clipboard.sh|y|y"
)

fails=()
for row in "${verdicts[@]}"; do
  IFS='|' read -r name test _ _ <<<"$row"
  expected=$(cut -d'|' -f$column <<<"$row")
  read -r kind what args <<<"$test"
  log=$(mktemp)
  # The test with the work-around (and every other) on, then with it off.
  run() {  # SWITCHED-OFF
    if [ "$kind" = unit ]; then
      local binary
      binary=$(find "$build/tests" -name "$what" -type f -perm -u+x | head -n 1)
      VOTETOOLS_QT_WORKAROUNDS_OFF=$1 \
        QT_QPA_PLATFORM=offscreen:configfile=$root/tests/screen.json \
        timeout -k 10 120 "$binary" $args >"$log" 2>&1
    else
      # A hang shows the fault too (bus-guard's is a wait on the launched bus: not in the table).
      # shellcheck disable=SC2086
      VOTETOOLS_QT_WORKAROUNDS_OFF=$1 DBUS_SESSION_BUS_ADDRESS=disabled: \
        timeout -k 10 120 bash "$root/tests/e2e/$what" "$build" $args >"$log" 2>&1
    fi
  }
  # Twice where the first try disagrees with the table: a loaded machine may change one run's
  # timing (the key burst's presses a millisecond apart).
  for try in 1 2; do
    run ""
    status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
      on_fails=y
      continue
    fi
    on_fails=n
    [ "$status" -eq 77 ] || { run "$name"; status=$?; }
    shown=n
    [ "$status" -eq 0 ] || shown=y
    [ "$status" -eq 77 ] || [ "$shown" = "$expected" ] && break
    echo "$name: try $try disagrees with the table"
  done
  if [ "$on_fails" = y ]; then
    tail -n 5 "$log"
    fails+=("$name ($test): fails here with every work-around on")
    rm -f "$log"
    continue
  fi
  if [ "$status" -eq 77 ]; then
    echo "$name: not tried ($test skips here: $(tail -n 1 "$log"))"
    rm -f "$log"
    continue
  fi
  verdict="not needed"
  [ "$shown" = n ] || verdict="needed"
  echo "$name: $verdict on Qt $qt ($test $([ "$shown" = y ] && echo fails || echo passes) without it)"
  if [ "$shown" != "$expected" ]; then
    tail -n 5 "$log"
    fails+=("$name ($test): $verdict on Qt $qt, recorded as $([ "$expected" = y ] && echo needed || echo "not needed")")
  fi
  rm -f "$log"
done
if [ ${#fails[@]} -gt 0 ]; then
  printf 'FAIL: %s\n' "${fails[@]}"
  exit 1
fi
echo "PASS"
