#!/usr/bin/env bash
# Sets up the machine, then builds and runs the whole suite twice: in the normal debug build
# and in the AddressSanitizer + UndefinedBehaviorSanitizer build. Benchmarks are built (so they
# keep compiling) in the debug build but not run here; see "Builds" in README.md.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
jobs=$(nproc)

for preset in debug sanitize; do
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done
