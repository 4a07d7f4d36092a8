#!/usr/bin/env bash
# Runs every test of a finished build: ctest (core, cli, host, end-to-end) and
# the interface's own checks, then a short run of every fuzz target. Exit status is non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
status=0
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" || status=1
if [[ -f interface/package.json ]]; then
  (cd interface && npm run --silent check) || status=1
fi
# Every fuzz target briefly under ASan/UBSan (a separate clang build).
scripts/fuzz-smoke.sh || status=1
exit $status
