#!/usr/bin/env bash
# Configures and builds into build/ (the program folder is build/program): every target, or only
# the targets named, with what they need (scripts/build.sh tavimor: the program and its folder).
# TAVIMOR_BUILD_JOBS, when set, is the number of parallel jobs (a shared machine builds with fewer);
# else every core builds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${TAVIMOR_BUILD_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "build: TAVIMOR_BUILD_JOBS must be a whole number above 0, not '$jobs'" >&2
  exit 1
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j "$jobs" "${targets[@]}"
