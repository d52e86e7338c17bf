#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A new teacher's run through the workshop's window, timed: three recordings
# (WAV, MP3, FLAC; the third has a breath inside a line and a cough before
# one) and their texts in ~/Enregistrements; the window started empty, the
# recordings added through its file dialog, each lesson's marks looked at,
# the one bad mark put right with the keys, the course exported and its check
# read. A screenshot at each step; the machine's time of each step printed.
# Under Xvfb with a PulseAudio null sink and the accessibility bus (to find
# the controls and read the window), as the end-to-end checks.
# Usage: teacher-run.sh <vellacor-atelier> <vellacor> <work folder>
set -euo pipefail
atelier=$(realpath "$1") station=$(realpath "$2") work=$3
rm -rf "$work"
mkdir -p "$work/home/Enregistrements" "$work/shots"
work=$(cd "$work" && pwd)
e2e=$(cd "$(dirname "$0")/../tests/e2e" && pwd)
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export MESA_SHADER_CACHE_DISABLE=true QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

# shellcheck source=../tests/e2e/spoken.sh
. "$e2e/spoken.sh"
speak "$work/made" greetings "Tom: Hello, my name is Tom." "Anna: Hi Tom, I am Anna." \
  "Tom: Where do you live?" "Anna: I live in London, near the river."
speak "$work/made" weather "The cat is sleeping on the table." "It is very sunny today." \
  "We are going to the beach."
speak "$work/made" cafe "Waiter: Good morning, can I help you?" \
  "Mary: Yes, I would like | a cup of tea, please." "~Waiter: Here you are. That is two pounds." \
  "Mary: Thank you very much."
rec="$HOME/Enregistrements"
sox "$work/made/greetings.wav" -r 44100 -c 2 "$rec/01 Greetings.wav"
lame --quiet -b 96 "$work/made/weather.wav" "$rec/02 Weather.mp3"
sox "$work/made/cafe.wav" "$rec/03 At the cafe.flac"
cp "$work/made/greetings.txt" "$rec/01 Greetings.txt"
cp "$work/made/weather.txt" "$rec/02 Weather.txt"
cp "$work/made/cafe.txt" "$rec/03 At the cafe.txt"
mkdir -p "$HOME/Cours anglais"

# shellcheck source=../tests/e2e/headless.sh
. "$e2e/headless.sh"
trap stop_headless EXIT
start_xvfb "$work" 200
start_pulse "$work/pulse" 200
start_session_bus "$work" 200
timeout 180 /usr/bin/python3 "$(dirname "$0")/teacher_run.py" "$atelier" "$station" "$work"
