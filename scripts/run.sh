#!/usr/bin/env bash
# Sets up the machine, builds the client and runs it with the sample content.
# Extra arguments go to the client (see `vestrel --help`).
# With no game server set (VESTREL_SERVER_URL, or server.url in the settings file), the local
# stand-in server runs beside the client on a free loopback port and stops with it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build/release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTREL_TESTS=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)" --target vestrel vestrel_devserver

settings="${VESTREL_CONFIG_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}/vestrel}/settings.ini"
if [ -z "${VESTREL_SERVER_URL:-}" ] &&
  ! grep -Eqs '^[[:space:]]*server\.url[[:space:]]*=' "$settings"; then
  portfile=$(mktemp)
  "$BUILD_DIR/devserver/vestrel_devserver" --port 0 --print-port >"$portfile" &
  devserver=$!
  trap 'kill "$devserver" 2>/dev/null || true; rm -f "$portfile"' EXIT
  for _ in $(seq 200); do
    [ -s "$portfile" ] && break
    sleep 0.05
  done
  port=$(head -n 1 "$portfile")
  if [ -z "$port" ]; then
    echo "run: the stand-in server did not start" >&2
    exit 1
  fi
  export VESTREL_SERVER_URL="http://127.0.0.1:$port"
  export VESTREL_STORAGE_URL="${VESTREL_STORAGE_URL:-$VESTREL_SERVER_URL}"
  echo "run: stand-in server at $VESTREL_SERVER_URL"
fi
"$BUILD_DIR/app/vestrel" "$@"
