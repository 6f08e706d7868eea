#!/usr/bin/env bash
# Starts the window on a virtual display with the accessibility bus running, prints what a screen
# reader sees of it and walks it as a reader's user would (scripts/accessibility.py); exits non-zero
# when a control has no name, a name lost a character or a step does not come.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$(realpath "${1:-build/ci/cli/vellumin}")"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export VELLUMIN_HOME="$home/home" VELLUMIN_GROUP_HOME="$home/group" VELLUMIN_CONFIG="$home/vellumin.conf"
mkdir -p "$home/home/Documents/Output"
ffmpeg -loglevel error -nostdin -f lavfi -i "sine=frequency=440:duration=1" "$home/home/Documents/Output/song.mp3"
# Handed over later, for the output screen's sheets and alert.
ffmpeg -loglevel error -nostdin -f lavfi -i "sine=frequency=330:duration=1" "$home/take.wav"
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QTWEBENGINE_DISABLE_SANDBOX=1
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    sleep 1
    "$0" &
    app=$!
    status=0
    /usr/bin/python3 scripts/accessibility.py 90 "$0" "$1" || status=$?
    kill $app
    exit $status
' "$bin" "$home/take.wav"
