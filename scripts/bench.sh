#!/usr/bin/env bash
# Builds the benchmarks (Release) into build-bench/ and runs them: one simulated
# frame at 10 to 1000 units a side, then start-up, a drawn frame and the peak
# memory, each against raylib alone, under a private X display. Extra arguments
# go to both benchmark programs (e.g. --benchmark_repetitions=3).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=ON
build-bench/bench/frame_bench "$@"
bash scripts/with-display.sh build-bench/bench/window_bench "$@"
