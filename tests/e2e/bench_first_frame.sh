#!/usr/bin/env bash
# The benchmark's frame hook counts a frame only when an image reaches a program's window: the
# first frame it notes, where the start-up figures are cut, goes to the window just shown, not to
# a pixmap the platform fills before anything is painted (the pointer's cursor picture).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
fail() { echo "FAIL: $*"; exit 1; }
# The hook and the anchor belong to the bench target, which the test build leaves out.
cmake --build "$build" --target bench_framehook bench_anchor >/dev/null
hook=$build/bench/libbench_framehook.so
[ -f "$hook" ] || hook=$(find "$build/bench" -name '*bench_framehook*.so' | head -n 1)
# A sanitized build's hook needs the sanitizer's runtime loaded ahead of it.
runtime=$(ldd "$hook" | awk '/libasan/ { print $3 }')
preload="${runtime:+$runtime }$hook"
e2e_start_x 1280x800

# The frame count and the window of frame 0, read from the record as bench/framerecord.h lays it
# out: frames at byte 0, recent[0].window at byte 56.
record_says() {  # RECORD
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read(64)
print(struct.unpack_from("<Q", data, 0)[0], struct.unpack_from("<I", data, 56)[0])
PY
}
framed() { [ "$(record_says "$1" | cut -d' ' -f1)" -ge 1 ]; }

for program in "$build/bench/bench_anchor text" "$build/vote/vote"; do
  record=$E2E_TMP/record
  rm -f "$record"
  truncate -s 8192 "$record"
  # shellcheck disable=SC2086
  e2e_run env LD_PRELOAD="$preload" BENCH_FRAME_RECORD="$record" $program
  e2e_wait_until 10 framed "$record" || fail "$program: no frame counted"
  e2e_wait_until 10 xdotool search --onlyvisible --pid "$E2E_PROGRAM" || fail "$program: no window"
  window=$(xdotool search --onlyvisible --pid "$E2E_PROGRAM" | head -n 1)
  read -r frames first < <(record_says "$record")
  [ "$first" -eq "$window" ] ||
    fail "$program: its first frame ($frames counted) went to $first, not to its window $window"
  echo "$program: first frame to its window $window"
  kill "$E2E_PROGRAM"; wait "$E2E_PROGRAM" 2>/dev/null || true
done
e2e_stop
