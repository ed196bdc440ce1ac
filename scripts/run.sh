#!/usr/bin/env bash
# Sets up the machine, builds the client and runs it with the sample content.
# Extra arguments go to the client (see `vestrel --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build/release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTREL_TESTS=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)" --target vestrel
exec "$BUILD_DIR/app/vestrel" "$@"
