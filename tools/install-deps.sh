#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the station needs:
#   tools/install-deps.sh run          what building and running the program need
#   tools/install-deps.sh test         that, plus the test, benchmark and end-to-end tools
#   tools/install-deps.sh --list MODE  prints MODE's packages, one a line, and installs nothing
# Skips apt entirely when everything is already present; uses sudo when not root.
set -euo pipefail

usage() {
  echo "usage: $0 [--list] run|test" >&2
  exit 2
}

# Building and running: compiler and build tools, Qt with its web view (the
# helper process comes in libqt6webenginecore6-bin), the decoder and the sound
# outputs (PulseAudio, and SDL2 where no sound server runs), Qt's own French
# texts for its dialogs, and the fonts: Liberation for Arial and Courier New,
# DejaVu for MS Sans Serif (without it fontconfig falls back to Liberation
# Mono); the workshop's decoders for a teacher's recordings (FFmpeg's
# libraries), its MP3 encoder (LAME) and the synthesiser its aligner hears
# lines with (espeak-ng, English and French voices); for the package, scdoc
# makes the manual page and dpkg-shlibdeps (dpkg-dev, with file) finds the
# libraries it depends on.
run_packages=(
  g++ cmake ninja-build pkg-config scdoc dpkg-dev file
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-webengine-dev libqt6webenginecore6-bin libgl-dev
  libmpg123-dev libpulse-dev libsdl2-dev libsoundtouch-dev qt6-translations-l10n
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev libmp3lame-dev
  libespeak-ng-dev
  fontconfig fonts-liberation fonts-dejavu-core
)

# Tests, benchmarks and end-to-end checks: formatting, the virtual screen and
# its tools, the null-sink sound server, the benchmark libraries and players,
# what makes and measures the test sounds (and the speech of the aligner
# benchmark: test utterances of the speech recogniser, a telephone system's
# English and French prompts with their transcripts, English lines said by
# flite), a screen reader's view (a session bus, the accessibility bus and its
# Python client), and the validators of the package's menu entries and
# AppStream metadata.
test_packages=(
  clang-format
  libxcb1-dev libbenchmark-dev hyperfine mpg123
  xvfb xauth xdotool imagemagick x11-utils
  pulseaudio pulseaudio-utils
  espeak-ng flite lame sox ffmpeg python3 poppler-utils strace pocketsphinx-testdata
  asterisk-core-sounds-en asterisk-core-sounds-en-wav asterisk-core-sounds-fr asterisk-core-sounds-fr-wav
  dbus-daemon at-spi2-core python3-gi python3-pyatspi
  desktop-file-utils appstream
)

list=false
if [ "${1:-}" = --list ]; then
  list=true
  shift
fi
[ $# -eq 1 ] || usage
case $1 in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) usage ;;
esac

if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# sudo drops the environment, so the front end goes through env.
apt_get=(env DEBIAN_FRONTEND=noninteractive apt-get)
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || {
    echo "install-deps.sh: missing ${missing[*]}; run as root or install sudo" >&2
    exit 1
  }
  apt_get=(sudo "${apt_get[@]}")
fi
# Another apt (the desktop's updater, a second install) may hold its locks:
# wait for them, up to 10 minutes, instead of failing.
apt_waiting() {
  local log tries=0
  log=$(mktemp)
  until "${apt_get[@]}" -o DPkg::Lock::Timeout=60 "$@" 2>"$log"; do
    cat "$log" >&2
    if ! grep -qE 'Could not get lock|Unable to acquire|Unable to lock' "$log" || [ $((++tries)) -ge 10 ]; then
      rm -f "$log"
      return 1
    fi
    echo "install-deps.sh: apt is busy elsewhere; waiting" >&2
    sleep 10
  done
  cat "$log" >&2
  rm -f "$log"
}
apt_waiting update -q
apt_waiting install -y -q --no-install-recommends "${missing[@]}"
