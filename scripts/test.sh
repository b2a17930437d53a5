#!/usr/bin/env bash
# The whole test run: set-up and build, then every test under a private X
# display; then every test again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; then the fuzz target, built with clang and
# libFuzzer: its kept inputs once each and a bounded fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/build.sh build -DTARNWICK_TESTS=ON
bash scripts/with-display.sh ctest --test-dir build --output-on-failure -j "$jobs"

# Mesa unloads its driver when a window closes, and what the driver still held
# would then read as leaked, with no module left to name it by. Loaded ahead,
# the driver stays to the end, where LeakSanitizer sees what it holds.
driver=$(find /usr/lib -path '*/dri/swrast_dri.so' -print -quit 2>/dev/null || true)
sanitizer_settings=(
  ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan-suppressions.txt:print_suppressions=0
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  LD_PRELOAD=$driver
)
bash scripts/build.sh build-asan -DTARNWICK_SANITIZE=ON
bash scripts/with-display.sh env "${sanitizer_settings[@]}" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

bash scripts/build.sh build-fuzz -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DTARNWICK_TESTS=OFF -DTARNWICK_FUZZ=ON
ctest --test-dir build-fuzz --output-on-failure
