#!/usr/bin/env bash
# Runs every test executable of a build directly, as one process each, with its tests shuffled
# and repeated three times: a test that leans on state another test left behind (or that leaves
# state behind for the next) fails here even when every test passes alone under ctest.
#   bash scripts/run-tests-shuffled.sh [BUILD_DIR]   (default build/test; JOBS processes at once)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-${BUILD_DIR:-build/test}}
JOBS=${JOBS:-$(nproc)}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
LOGS=$(mktemp -d)
trap 'rm -rf "$LOGS"' EXIT
mapfile -t TESTS < <(find "$BUILD_DIR/tests" -maxdepth 1 -type f -name 'test_*' -executable | sort)
if [ "${#TESTS[@]}" -eq 0 ]; then
  echo "run-tests-shuffled: no test executables under $BUILD_DIR/tests" >&2
  exit 1
fi
# Each runs from the tests' build folder, as under ctest; its output goes to a log shown on failure.
printf '%s\n' "${TESTS[@]}" | xargs -P "$JOBS" -I{} bash -c '
  name=$(basename "$1")
  if (cd "$(dirname "$1")" && "./$name" --gtest_shuffle --gtest_repeat=3 --gtest_brief=1) \
      >"$2/$name.log" 2>&1; then
    echo "shuffled: $name passed"
  else
    echo "shuffled: $name FAILED"; touch "$2/$name.failed"
  fi' _ {} "$LOGS"
failed=0
for marker in "$LOGS"/*.failed; do
  [ -e "$marker" ] || continue
  name=$(basename "$marker" .failed)
  echo "==== $name (shuffled, repeated) ===="
  tail -n 60 "$LOGS/$name.log"
  failed=1
done
exit $failed
