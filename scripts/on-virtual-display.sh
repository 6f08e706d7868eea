#!/usr/bin/env bash
# Runs a command on a virtual X display of its own: Xvfb picks a free display number itself and
# says which (-displayfd), so that tests started at the same moment never share one, as they could
# when each looked for a free number first and then started its server.
# Usage: on-virtual-display.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]
set -euo pipefail
size="$1"
shift
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r -t 30 number <"$fifo"
export DISPLAY=":$number"
status=0
"$@" || status=$?
exit "$status"
