#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing.
set -euo pipefail

packages=(build-essential cmake pkg-config libwxgtk3.2-dev wx3.2-i18n libglib2.0-dev libcrypt-dev libgtest-dev gettext
          7zip xvfb xauth fonts-noto-cjk libbenchmark-dev
          libxml2-utils xsltproc libgif-dev libseccomp-dev
          exfatprogs exfat-fuse openbox x11-utils xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
