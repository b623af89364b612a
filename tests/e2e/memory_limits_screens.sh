#!/usr/bin/env bash
# The address-space limits of memory_limits.sh on larger screens, up to 3840 x 2160: at each,
# from 80 MB in 4 MB steps to 128 and beyond, both programs show every window and dialog,
# painted, within seconds, or end with status 1 and one line of their own.
set -euo pipefail
here=$(dirname "$0")
for screen in 1920x1080 2560x1440 3840x2160; do
  bash "$here/memory_limits.sh" "$1" "$screen" "$(seq 80 4 128 | tr "\n" " ")256 384"
done
