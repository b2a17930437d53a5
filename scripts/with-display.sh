#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb screen of 1920x1080, started
# here and stopped when the command ends. Uses an existing display if one is set
# and TARNWICK_USE_DISPLAY=1.
set -euo pipefail
if [ "${TARNWICK_USE_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
command -v Xvfb >/dev/null || { echo "with-display: Xvfb is missing (run scripts/setup.sh)" >&2; exit 1; }
fifo=$(mktemp -u)
mkfifo "$fifo"
# -noreset: the server would otherwise reset whenever its last client leaves,
# dropping any client that is connecting at that moment.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r -t 20 number <"$fifo" || { echo "with-display: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
"$@"
