#!/usr/bin/env bash
# Runs the screen tests in the pseudo-language (every text 40 % longer, with accents) and fails only
# when the sweep finds a text cut without an ellipsis, or a test program dies. The tests' checks of
# English wording fail in that language by design and are not counted.
# usage: pseudo-sweep.sh TEST_PROGRAM...
set -uo pipefail
export VELLUMIN_PSEUDO_LANGUAGE=1 QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
status=0
for program in "$@"; do
    log=$(mktemp)
    "$program" --gtest_brief=1 >"$log" 2>&1
    code=$?
    if [ "$code" -gt 1 ]; then
        echo "$(basename "$program") ended with status $code" >&2
        tail -n 20 "$log" >&2
        status=1
    fi
    if grep -q "ScreenSweep.cpp" "$log"; then
        grep -A 6 "ScreenSweep.cpp" "$log" >&2
        status=1
    fi
    echo "$(basename "$program"): $(grep -c '^\[  FAILED  \].*ms)' "$log") tests failed on English wording (not counted)"
    rm -f "$log"
done
exit $status
