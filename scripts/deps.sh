#!/usr/bin/env bash
# Installs the Debian packages the project builds with, only those that are missing.
# Usage: scripts/deps.sh [--tests]   (--tests adds what the tests, fuzzers and benchmarks use)
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsqlite3-dev libcurl4-openssl-dev libssl-dev ca-certificates
  libgif-dev libpng-dev libpugixml-dev nlohmann-json3-dev libglm-dev
  libcpp-httplib-dev libjpeg62-turbo-dev libbullet-dev libopenal-dev libdeflate-dev
  libsdl2-dev libimgui-dev libepoxy-dev libgl-dev libegl-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0
)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev libmcrypt-dev libstb-dev clang clang-format libclang-rt-14-dev
            xvfb xauth)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if (( ${#missing[@]} )); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
