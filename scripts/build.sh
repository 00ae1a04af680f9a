#!/usr/bin/env bash
# Configures and builds into build/ (the program folder is build/program): every target, or only
# the targets named, with what they need (scripts/build.sh tavimor: the program and its folder).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j "$(nproc)" "${targets[@]}"
