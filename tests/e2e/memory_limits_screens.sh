#!/usr/bin/env bash
# The address-space limits of memory_limits.sh on larger screens, up to 3840 x 2160: at each,
# both programs show every window and dialog, painted, within seconds, or end with a message.
set -euo pipefail
here=$(dirname "$0")
for screen in 1920x1080 2560x1440 3840x2160; do
  bash "$here/memory_limits.sh" "$1" "$screen" "128 256 384"
done
