#!/usr/bin/env bash
# Runs a command on the current X display with a window manager (openbox) managing its windows,
# as a desktop would: frames drawn around them, placed and sized by the manager. Ends the manager
# afterwards and hands back the command's exit code.
#   scripts/with-window-manager.sh command [arguments...]
set -uo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 command [arguments...]" >&2
  exit 2
fi
: "${DISPLAY:?no X display to run on}"

openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null' EXIT

# A window manager announces itself on the root window once it manages the screen; wait for that,
# for at most ten seconds.
announced=0
for _ in $(seq 1 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    announced=1
    break
  fi
  kill -0 "$manager" 2>/dev/null || break
  sleep 0.1
done
if [ "$announced" -ne 1 ]; then
  echo "$0: the window manager did not start on $DISPLAY" >&2
  exit 1
fi

"$@"
