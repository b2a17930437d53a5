#!/usr/bin/env bash
# Sets the machine up (scripts/setup.sh) and builds both programs and the tests
# into build/ (or the folder given as $1). Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(bash scripts/setup.sh | tail -n 1)
build="${1:-build}"
shift || true
cmake -S . -B "$build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
