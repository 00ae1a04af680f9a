#!/usr/bin/env bash
# Sets up, builds and runs every test under a virtual X display. The test programs run one after
# another: some GUI tests click through the display, so two must never share it at once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cd build
xvfb-run -a -s '-screen 0 1280x1024x24' ctest --output-on-failure "$@"
