#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
# Every source and header matches .clang-format.
scripts/check_format.sh
cmake --preset test >/dev/null
cmake --build --preset test --parallel "$(nproc)"
ctest --preset test --parallel "$(nproc)"

# Then every fuzz target for a few seconds (clang, libFuzzer).
scripts/fuzz.sh
