#!/usr/bin/env bash
# Draws every picture of the program folder with ImageMagick (convert, version 6 or later) from the
# shapes described in the scripts beside this one, into share/tavimor/res and share/tavimor/design.
# The pictures are kept in the repository, so building the program does not need ImageMagick; run
# this again after changing a drawing and commit the changed pictures with it.
#
#   tools/resources/make_resources.sh [SHARE_DIR]     (default: share/tavimor of this repository)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
share=${1:-$here/../../share/tavimor}
command -v convert >/dev/null || { echo "ImageMagick (convert) is needed: apt-get install imagemagick" >&2; exit 1; }
convert -version | grep -q ImageMagick || { echo "convert is not ImageMagick" >&2; exit 1; }

. "$here/lib.sh"
. "$here/weather.sh"
. "$here/moon.sh"
. "$here/emoji.sh"
. "$here/tools.sh"
. "$here/logo.sh"
. "$here/design.sh"

res=$share/res
mkdir -p "$res" "$share/design"
echo "weather pictures";  make_weather "$res"
echo "moon pictures";     make_moon "$res"
echo "emoji";             make_emoji "$res"
echo "tool pictures";     make_tools "$res"
echo "program icon";      make_logo "$res"
echo "design pictures";   make_design "$share/design"
echo "done: $share"
