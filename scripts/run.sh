#!/usr/bin/env bash
# Sets up, builds and starts Tavimor from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cd build/program
exec ./tavimor
