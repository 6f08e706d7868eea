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
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QTWEBENGINE_DISABLE_SANDBOX=1
# Whatever the caller runs under (a test run's offscreen platform, a Wayland desktop, a bus of its own):
# the reader needs the window on X (the offscreen platform has no accessibility bridge), the virtual
# display below, a private session bus and the English names.
export QT_QPA_PLATFORM=xcb LANGUAGE=en
unset WAYLAND_DISPLAY DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS VELLUMIN_LANGUAGE VELLUMIN_PSEUDO_LANGUAGE
bash scripts/on-virtual-display.sh 1280x1024 dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    gdbus wait --session --timeout 30 org.a11y.Bus
    "$0" &
    app=$!
    status=0
    /usr/bin/python3 scripts/accessibility.py 90 || status=$?
    kill $app
    exit $status
' "$bin"
