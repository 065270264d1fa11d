#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DSTUNT_SANITIZE=ON -DSTUNT_WERROR=ON >/dev/null
cmake --build build/test --parallel "$(nproc)"
cd build/test
ctest --output-on-failure --parallel "$(nproc)" --timeout 300

# Then every fuzz target for a few seconds (clang, libFuzzer).
cd ../..
scripts/fuzz.sh
