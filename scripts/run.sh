#!/usr/bin/env bash
# Starts the built Quillon; under a virtual display when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run: no display found; starting Quillon under xvfb-run (a virtual display you cannot see)"
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$BUILD/host/quillon" "$@"
fi
exec "$BUILD/host/quillon" "$@"
