#!/usr/bin/env bash
# Runs the screen tests in every shipped language and the pseudo-language, each in the light, the
# high-contrast and the dark appearance, and fails only when the sweep finds a cut text or, in the
# high-contrast and dark appearances, a text below the readable contrast, or a test program dies.
# The tests' checks of English wording fail in other languages by design and are not counted.
# usage: sweep.sh TEST_PROGRAM...   (LANGUAGES and APPEARANCES narrow the run, e.g. LANGUAGES="de ja")
set -uo pipefail
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
languages="${LANGUAGES:-en de fr es pt_BR ja pseudo}"
appearances="${APPEARANCES:-light contrast dark}"
status=0
for language in $languages; do
    for appearance in $appearances; do
        unset VELLUMIN_PSEUDO_LANGUAGE VELLUMIN_LANGUAGE
        if [ "$language" = pseudo ]; then export VELLUMIN_PSEUDO_LANGUAGE=1; else export VELLUMIN_LANGUAGE="$language"; fi
        case "$appearance" in
            light) export VELLUMIN_COLOR_SCHEME=light VELLUMIN_HIGH_CONTRAST=false ;;
            contrast) export VELLUMIN_COLOR_SCHEME=light VELLUMIN_HIGH_CONTRAST=true ;;
            dark) export VELLUMIN_COLOR_SCHEME=dark VELLUMIN_HIGH_CONTRAST=false ;;
        esac
        for program in "$@"; do
            log=$(mktemp)
            "$program" --gtest_brief=1 >"$log" 2>&1
            code=$?
            if [ "$code" -gt 1 ]; then
                echo "$(basename "$program") [$language, $appearance] ended with status $code" >&2
                tail -n 20 "$log" >&2
                status=1
            fi
            if grep -q "ScreenSweep.cpp" "$log"; then
                echo "$(basename "$program") [$language, $appearance]:" >&2
                grep -A 8 "ScreenSweep.cpp" "$log" >&2
                status=1
            fi
            echo "$(basename "$program") [$language, $appearance]: $(grep -c '^\[  FAILED  \].*ms)' "$log") tests failed on wording (not counted)"
            rm -f "$log"
        done
    done
done
exit $status
