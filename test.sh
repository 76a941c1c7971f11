#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: first the normal build, then the
# sanitizer build (address + undefined behaviour). SKIP_SANITIZE=1 runs the first only.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup

jobs=$(nproc)
run() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run build
if [ "${SKIP_SANITIZE:-0}" != 1 ]; then
  run build-sanitize -DSANITIZE=ON -DVANTLOR_BENCH=OFF
fi
