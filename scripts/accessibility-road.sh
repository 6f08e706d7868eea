#!/usr/bin/env bash
# Drives the window over the accessibility bus on a virtual display, ROUNDS times (default 20), through
# the type list, a conversion, the complete screen's help sheet and a hand-over with the sheet open
# (scripts/accessibility_road.py); fails when the window dies or a step does not come.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-20}"
bin="$(realpath "${2:-build/ci/cli/vellumin}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export VELLUMIN_HOME="$work/home" VELLUMIN_GROUP_HOME="$work/group" VELLUMIN_CONFIG="$work/vellumin.conf"
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QTWEBENGINE_DISABLE_SANDBOX=1
# Whatever the caller runs under (a test run's offscreen platform, a Wayland desktop, a bus of its own):
# the reader needs the window on X (the offscreen platform has no accessibility bridge), the virtual
# display below, a private session bus and the English names.
export QT_QPA_PLATFORM=xcb LANGUAGE=en
unset WAYLAND_DISPLAY DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS VELLUMIN_LANGUAGE VELLUMIN_PSEUDO_LANGUAGE
files=()
for round in $(seq 0 "$rounds"); do
    ffmpeg -loglevel error -nostdin -f lavfi -i "sine=frequency=$((300 + round * 20)):duration=2" "$work/take$round.wav"
    files+=("$work/take$round.wav")
done
# Long enough that the batch's rows are read while they run.
for name in Interview Lecture Rehearsal; do
    ffmpeg -loglevel error -nostdin -f lavfi -i "sine=frequency=440:duration=300" "$work/$name.wav"
done
export BATCH_FILES="$work/Interview.wav:$work/Lecture.wav:$work/Rehearsal.wav"
bash scripts/on-virtual-display.sh 1280x1024 dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    gdbus wait --session --timeout 30 org.a11y.Bus
    bin="$1"; rounds="$2"; shift 2
    "$bin" "$1" &
    app=$!
    status=0
    /usr/bin/python3 scripts/accessibility_road.py "$rounds" "$app" "$bin" "${@:2}" || status=$?
    kill "$app" 2>/dev/null || true
    exit $status
' road "$bin" "$rounds" "${files[@]}" 2> >(grep -v "^dbus-daemon" >&2)
