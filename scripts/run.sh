#!/usr/bin/env bash
# Sets up and builds Tavimor (the program and its program folder only: the tests are built by
# scripts/test.sh), installs the program folder into the place it runs from
# ($TAVIMOR_HOME, by default ~/.local/share/tavimor) and starts it there. The diary lives in that
# place, never in the build tree: removing build/ or cleaning the repository leaves it alone.
set -euo pipefail
home=$(realpath -m "${TAVIMOR_HOME:-$HOME/.local/share/tavimor}")
cd "$(dirname "$0")/.."
repository=$(pwd -P)
case "$home/" in
  "$repository/"*)
    echo "run: TAVIMOR_HOME must lie outside the repository ($repository): $home" >&2
    exit 1 ;;
esac

scripts/setup.sh
scripts/build.sh tavimor
mkdir -p "$home"
scripts/install.sh build/program "$home"

# A diary that earlier runs made inside the build tree is not moved; say where it is.
if [ ! -e "$home/current.cfg" ] && [ -e build/program/kestrum/kestrum.cfg ]; then
  echo "run: an earlier diary is in $repository/build/program/kestrum; move that folder into $home" >&2
  echo "     before the first start there, or open it with Environment > Change to a different diary." >&2
fi

cd "$home"
exec ./tavimor
