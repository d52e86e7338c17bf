#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The workshop end to end, as a teacher uses it: two lessons spoken by
# espeak-ng with pauses between the lines (one WAV, one M4A, each with its
# text beside it) given to the real window under Xvfb, timed there, exported
# through its own button and Qt's file dialog typed into, its check
# read in the window; `vellacor --check` passes on the folder; and the station
# on that folder marks on the page the line being heard, row after row.
# Usage: atelier.sh <vellacor-atelier> <vellacor> <work folder> [shifted]
# With "shifted", the first lesson's cue file is rewritten after the export
# with each id on the next line's times: the station's marks are then wrong
# and the script fails (how to see that the check catches wrong marks).
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
atelier=$(realpath "$1") station=$(realpath "$2") work=$3 shifted=${4:-}
rm -rf "$work"
mkdir -p "$work/lessons" "$work/course" "$work/parts" "$work/home"
work=$(cd "$work" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export MESA_SHADER_CACHE_DISABLE=true QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=pulseaudio
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
# Qt's own file dialog, whatever the desktop around the test.
unset QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP
# As root the web engine's sandbox cannot start (the program never sets this).
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

# shellcheck source=spoken.sh
. "$here/spoken.sh"
speak "$work/parts" greetings "Tom: Hello, my name is Tom." "Anna: Hi Tom, I am Anna." \
  "Tom: Where do you live?" "Anna: I live in London, near the river."
speak "$work/parts" weather "The cat is sleeping on the table." "It is very sunny today." \
  "We are going to the beach."
cp "$work/parts/greetings.wav" "$work/lessons/Greetings.wav"
cp "$work/parts/greetings.txt" "$work/lessons/Greetings.txt"
ffmpeg -nostdin -loglevel error -i "$work/parts/weather.wav" -c:a aac -b:a 96k \
  "$work/lessons/Weather.m4a"
cp "$work/parts/weather.txt" "$work/lessons/Weather.txt"

# shellcheck source=headless.sh
. "$here/headless.sh"
trap stop_headless EXIT
start_xvfb "$work" 100
start_pulse "$work/pulse" 100
# The script reads the window's messages and finds its controls on the
# accessibility bus.
start_session_bus "$work" 100
# Debian's own Python, which has the packaged bindings (python3-pyatspi).
timeout 80 /usr/bin/python3 "$here/atelier.py" "$atelier" "$station" "$work" ${shifted:+"$shifted"}
