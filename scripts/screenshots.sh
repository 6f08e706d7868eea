#!/usr/bin/env bash
# scripts/screenshots.sh DIR [LANGUAGE]: builds the UI tests and runs them so that they leave a PNG of
# every screen and state they reach in DIR ("<screen>-<state>.png"), drawn at twice the pixel density.
# LANGUAGE is a shipped table (de, fr, es, pt_BR, ja) or "pseudo" for the lengthened layout check; the
# screens are English without it. Tests that look for English texts fail in another language; the
# pictures are taken all the same.
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 DIR [LANGUAGE]" >&2
    exit 2
fi
language="${2:-}"
mkdir -p "$1"
out="$(cd "$1" && pwd)"
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci --target ui_tests app_tests vellumin
export VELLUMIN_SCREENSHOTS="$out" QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 QTWEBENGINE_DISABLE_SANDBOX=1
if [ "$language" = pseudo ]; then
    export VELLUMIN_PSEUDO_LANGUAGE=1
elif [ -n "$language" ]; then
    export VELLUMIN_LANGUAGE="$language"
fi
status=0
for tests in build/ci/tests/ui/ui_tests build/ci/tests/app/app_tests; do
    "$tests" --gtest_brief=1 || status=1
done
ls -1 "$out"/*.png
exit $status
