#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a few seconds; fails on the first crash.
# Usage: scripts/fuzz.sh [seconds per target, default 5]
# Corpora and crash files stay in build/fuzz; tests/fuzz/corpus/<target>/, when present, adds seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
build=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$(nproc)"

# Temporary files of the targets stay in the build folder too.
export TMPDIR="$PWD/$build/tmp"
mkdir -p "$TMPDIR"

shopt -s nullglob
targets=()
for file in "$build"/tests/fuzz/*_fuzz; do
  [[ -f "$file" && -x "$file" ]] && targets+=("$file")
done
if (( ${#targets[@]} == 0 )); then
  echo "fuzz: no targets were built" >&2
  exit 1
fi

for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [[ -d "tests/fuzz/corpus/$name" ]] && seeds+=("tests/fuzz/corpus/$name")
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -artifact_prefix="$artifacts" "$corpus" ${seeds[@]+"${seeds[@]}"} \
      >"$build/$name.log" 2>&1; then
    tail -n 60 "$build/$name.log" >&2
    echo "fuzz: $name failed; the input is in $artifacts" >&2
    exit 1
  fi
  tail -n 1 "$build/$name.log"
done
