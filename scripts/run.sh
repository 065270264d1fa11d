#!/usr/bin/env bash
# Builds a release build and runs the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSTUNT_TESTS=OFF >/dev/null
cmake --build build/release --parallel "$(nproc)" --target stunt
exec build/release/app/stunt "$@"
