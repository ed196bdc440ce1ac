#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the whole test suite on all cores. The benchmarks are built too (so they keep
# compiling) but not run: run them from a release build (see README). Then every test executable
# runs once more as a single process with its tests shuffled and repeated (state left behind by a
# test shows there).
# VESTREL_CMAKE_ARGS adds options to the configure step (for example a compiler launcher).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
bash scripts/check-layers.sh
BUILD_DIR=${BUILD_DIR:-build/test}
JOBS=${JOBS:-$(nproc)}
# The engine and the game are shared libraries here and debug information is line tables only
# (enough for the sanitizers' stack traces): with some sixty executables, whole static copies with
# full debug information took over 30 GB of disk; this takes a few.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESTREL_SANITIZE=ON \
  -DVESTREL_BENCH=ON -DVESTREL_SHARED_LIBS=ON -DCMAKE_CXX_FLAGS="-O1" \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1" ${VESTREL_CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "$JOBS"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The shuffled single-process runs first, so that ctest's summary is the last line.
JOBS="$JOBS" bash scripts/run-tests-shuffled.sh "$BUILD_DIR"
ctest --test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure --timeout 300
