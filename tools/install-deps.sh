#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test the station.
# Skips apt entirely when everything is already present.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libqt6webenginecore6-bin libgl-dev
  libmpg123-dev libsdl2-dev libxcb1-dev
  fonts-liberation fontconfig
  xvfb xauth xdotool imagemagick x11-utils
  pulseaudio pulseaudio-utils
  libbenchmark-dev hyperfine mpg123
  espeak-ng lame sox python3 poppler-utils strace
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
