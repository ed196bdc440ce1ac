#!/usr/bin/env bash
# Installs the Debian packages the build, the client and the tests need.
# Safe to run again: it runs `apt-get update` once and installs only what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libzip-dev zlib1g-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libsndfile1-dev libcurl4-openssl-dev ca-certificates libssl-dev
  libsqlite3-dev libmuparser-dev libcpp-httplib-dev libbox2d-dev
  fonts-noto-cjk clang-format
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
