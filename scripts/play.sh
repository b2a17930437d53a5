#!/usr/bin/env bash
# Sets up, builds and starts the game on this desktop. `scripts/play.sh alt`
# starts the alternate-art build instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build >/dev/null
program=build/tarnwick
[ "${1:-}" = alt ] && program=build/tarnwick-alt
exec "$program"
