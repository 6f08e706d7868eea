#!/usr/bin/env bash
# Builds the parts that start threads (the batch, the job stores, the server's HTTP layer, the hand-over
# writers) with ThreadSanitizer and runs their tests; a race reported by any process, a child process
# among them, fails the run. scripts/test.sh runs it last.
# Qt, GLib and FFmpeg are not built with ThreadSanitizer, and Qt's own locks are futexes it cannot see;
# the test preset's ignore_noninstrumented_modules=1 keeps it from reporting their internals (the D-Bus
# thread's posted events, GLib's wake-up descriptor) as races, while every access our code makes is
# still checked.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
started=$SECONDS
cmake --preset tsan
cmake --build --preset tsan
rm -rf build/tsan/reports
mkdir -p build/tsan/reports
status=0
ctest --preset tsan -j "$(nproc)" --timeout 900 || status=$?
if compgen -G "build/tsan/reports/race*" >/dev/null; then
    cat build/tsan/reports/race* >&2
    echo "tsan.sh: ThreadSanitizer reported a race" >&2
    status=1
fi
[ "$status" -eq 0 ] || exit "$status"
echo "tsan.sh: thread sanitizer build and run took $(( (SECONDS - started) / 60 )) min" >&2
