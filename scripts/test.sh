#!/usr/bin/env bash
# Sets up, builds with warnings as errors and runs every test; then builds with the address and
# undefined-behaviour sanitizers and runs every test again, the window on the accessibility bus among
# them, so that a memory error fails the run even where it happens not to crash. Last, every fuzz
# harness runs for a short while on its corpus; a crash fails the run and prints the reproducer. Last,
# the parts that start threads run under ThreadSanitizer (scripts/tsan.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
started=$SECONDS
cmake --preset ci
cmake --build --preset ci
ctest --preset ci -j "$(nproc)"
echo "test.sh: ordinary build and run took $(( (SECONDS - started) / 60 )) min" >&2
started=$SECONDS
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)" --timeout 900
echo "test.sh: sanitizer build and run took $(( (SECONDS - started) / 60 )) min" >&2
started=$SECONDS
cmake --preset fuzz
cmake --build --preset fuzz
bash scripts/fuzz.sh --ci 30
echo "test.sh: fuzz build and run took $(( (SECONDS - started) / 60 )) min" >&2
bash scripts/tsan.sh
