#!/usr/bin/env bash
# Starts the window on a virtual display with the accessibility bus running and prints what a
# screen reader sees of it (scripts/accessibility.py); exits non-zero when a control has no name.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/ci/cli/vellumin}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export VELLUMIN_HOME="$home/home" VELLUMIN_GROUP_HOME="$home/group" VELLUMIN_CONFIG="$home/vellumin.conf"
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QTWEBENGINE_DISABLE_SANDBOX=1
xvfb-run -a dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    sleep 1
    "$0" &
    app=$!
    status=0
    /usr/bin/python3 scripts/accessibility.py 30 || status=$?
    kill $app
    exit $status
' "$bin"
