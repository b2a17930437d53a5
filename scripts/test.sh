#!/usr/bin/env bash
# The whole test run: set-up, build, then every test under a private X display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build
bash scripts/with-display.sh ctest --test-dir build --output-on-failure -j "$(nproc)"
