#!/usr/bin/env bash
# Fails, naming the files, when a C++ source or header that git tracks does not match .clang-format.
# Usage: scripts/check_format.sh        (clang-format -i FILE mends a named file)
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=$(git ls-files -z '*.h' '*.cpp' |
  xargs -0 -n 16 -P "$(nproc)" sh -c 'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' _)
if [[ -n "$unformatted" ]]; then
  echo "These files do not match .clang-format (clang-format -i FILE mends them):" >&2
  sort <<<"$unformatted" | sed 's/^/  /' >&2
  exit 1
fi
