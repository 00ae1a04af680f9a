#!/usr/bin/env bash
# Installs a built program folder into the place Tavimor runs from:
#   scripts/install.sh <built program folder> <install folder>
# Only program files are written: the executable, its picture decoder and share/tavimor/. What the program and the user
# keep in the install folder is never touched: current.cfg, the diary (kestrum/), info.htm, the
# password file share/tavimor/design/user.cfg, and share/tavimor/info_address.cfg once it exists
# (the user may have filled it in). Each file is written beside its place and then renamed over it,
# so a copy of the program that is running keeps working.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 <built program folder> <install folder>" >&2
  exit 2
fi
from=$(cd "$1" && pwd)
to=$2

if [ ! -x "$from/tavimor" ] || [ ! -x "$from/tavimor-picture-decoder" ] || [ ! -d "$from/share/tavimor" ]; then
  echo "install: $from is not a built program folder (no tavimor, tavimor-picture-decoder or share/tavimor)" >&2
  exit 1
fi

mkdir -p "$to"
to=$(cd "$to" && pwd)
if [ "$to" = "$from" ]; then
  echo "install: the install folder is the built program folder itself: $to" >&2
  exit 1
fi

# Files of the built folder that belong to the user, never to the program.
is_user_file() {
  case "$1" in
    share/tavimor/design/user.cfg) return 0 ;;
    share/tavimor/info_address.cfg) [ -e "$to/$1" ] ;;
    *) return 1 ;;
  esac
}

put() {
  local relative=$1
  local target="$to/$relative"
  mkdir -p "$(dirname "$target")"
  cp -p "$from/$relative" "$target.installing.$$"
  mv -f "$target.installing.$$" "$target"
}

put tavimor
put tavimor-picture-decoder
(cd "$from" && find share/tavimor -type f -print0) | while IFS= read -r -d '' relative; do
  is_user_file "$relative" || put "$relative"
done
