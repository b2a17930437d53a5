#!/usr/bin/env bash
# Sets up, builds and starts the game on this desktop, with only what the two
# programs need: no test tools, no tests. `scripts/play.sh alt` starts the
# alternate-art build instead.
set -euo pipefail
cd "$(dirname "$0")/.."
say() { printf 'play: %s\n' "$*" >&2; }

case "${1:-}" in
  "") program=build/tarnwick ;;
  alt) program=build/tarnwick-alt ;;
  *) say "unknown argument '$1': run 'scripts/play.sh' or 'scripts/play.sh alt'"; exit 2 ;;
esac

say "checking the Debian packages and raylib"
prefix=$(bash scripts/setup.sh play | tail -n 1)
say "building the game into build/"
cmake -S . -B build -G Ninja -DCMAKE_PREFIX_PATH="$prefix" -DTARNWICK_TESTS=OFF >/dev/null
cmake --build build --target tarnwick tarnwick-alt -j "$(nproc)"
say "starting $program"
exec "$program"
