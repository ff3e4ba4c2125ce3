#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file is not formatted as .clang-format says.
# `make format` formats them.
set -euo pipefail
cd "$(dirname "$0")/.."
# The sanitizer suite preloads its runtime into every test; git and clang-format are not built
# for it, and its leak check at their exit would fail the run.
unset LD_PRELOAD ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
command -v clang-format >/dev/null || {
  echo "clang-format is not installed (tools/install-deps.sh installs it)" >&2
  exit 1
}
count=$(git ls-files '*.h' '*.cpp' | wc -l)
bad=$(git ls-files -z '*.h' '*.cpp' | xargs -0 -P "$(nproc)" -n 40 clang-format --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "not formatted (make format formats them):" >&2
  echo "$bad" | sed 's/^/  /' >&2
  exit 1
fi
echo "$count files formatted"
