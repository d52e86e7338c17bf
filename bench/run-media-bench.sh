#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The workshop's media room on 60-minute recordings (made on first use with
# sox, lame and ffmpeg, never committed): speech-like noise bursts with pauses
# over a quiet floor, as
#   cd-44100-stereo.mp3   a lesson CD's track: 44.1 kHz stereo, 128 kbit/s
#   phone-48000.m4a       a phone's recording: AAC 48 kHz stereo, 96 kbit/s
#   recorder-44100.wav    a recorder's: 16-bit PCM 44.1 kHz stereo (635 MB)
# Usage: run-media-bench.sh <bench_media binary> [data dir]
set -euo pipefail
bench=$1
here="$(cd "$(dirname "$0")" && pwd)"
dir=${2:-"$here/../build/bench-data"}/media
mkdir -p "$dir"

wav="$dir/recorder-44100.wav"
if [ ! -s "$wav" ]; then
    # 4 s of "voice" (a syllable rhythm from a tremolo) and 1 s of pause, 720 times.
    sox -R -V1 -n -r 44100 -c 2 -b 16 "$dir/unit.wav" synth 4 pinknoise gain -12 \
        tremolo 4 80 fade t 0.02 4 0.02 pad 0 1
    sox -R -V1 "$dir/unit.wav" "$wav.part.wav" repeat 719
    mv "$wav.part.wav" "$wav"
    rm -f "$dir/unit.wav"
fi
mp3="$dir/cd-44100-stereo.mp3"
[ -s "$mp3" ] || { lame --quiet -b 128 "$wav" "$mp3.part" && mv "$mp3.part" "$mp3"; }
m4a="$dir/phone-48000.m4a"
[ -s "$m4a" ] || {
    ffmpeg -nostdin -loglevel error -y -i "$wav" -ar 48000 -c:a aac -b:a 96k -f mp4 "$m4a.part" &&
        mv "$m4a.part" "$m4a"
}
"$bench" "$mp3" "$m4a" "$wav"
