#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the MP3 fixtures of the sentence scanner's tests (tests/fixtures/sentences)
# with sox and lame: speech-like noise bursts (1.2 s, a syllable rhythm from a
# 4 Hz tremolo, 10 ms fades) after a 0.5 s lead-in of silence, separated by
# pauses of 250, 600 and 1200 ms, then 0.5 s of silence:
#   bursts.mp3         no noise floor, mono 22.05 kHz 32 kbit/s (like the demo)
#   floor-55.mp3       white noise at -55 dBFS under it all, stereo 44.1 kHz 96 kbit/s
#   floor-45.mp3       the same at -45 dBFS, mono 48 kHz 64 kbit/s
#   silence-floor.mp3  4 s of the -45 dBFS noise alone
# Bursts start at 0.5, 1.95, 3.75 and 6.15 s (7.85 s in all). Deterministic.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/sentences"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

sox() { command sox -R -V1 "$@"; }
lame() { command lame --quiet --noreplaygain "$@"; }

# $1 rate, $2 channels: the speech track in $work/speech.wav
speech() {
    local r=$1 c=$2
    sox -n -r "$r" -c "$c" -b 16 "$work/burst.wav" synth 1.2 whitenoise gain -8 \
        tremolo 4 80 fade t 0.01 1.2 0.01
    for ms in 500 250 600 1200; do
        sox -n -r "$r" -c "$c" -b 16 "$work/gap$ms.wav" trim 0 "$(printf %d.%03d $((ms / 1000)) $((ms % 1000)))"
    done
    sox "$work/gap500.wav" "$work/burst.wav" "$work/gap250.wav" "$work/burst.wav" \
        "$work/gap600.wav" "$work/burst.wav" "$work/gap1200.wav" "$work/burst.wav" \
        "$work/gap500.wav" "$work/speech.wav"
}

# $1 rate, $2 channels, $3 seconds, $4 amplitude of uniform noise: $work/floor.wav
noise() {
    sox -n -r "$1" -c "$2" -b 16 "$work/floor.wav" synth "$3" whitenoise vol "$4"
}

speech 22050 1
lame -m m -b 32 --resample 22.05 "$work/speech.wav" "$out/bursts.mp3"

# Uniform noise of amplitude a has an RMS of a / sqrt(3): -55 dBFS is 0.00308.
speech 44100 2
noise 44100 2 7.85 0.00308
sox -m -v 1 "$work/speech.wav" -v 1 "$work/floor.wav" "$work/mix.wav"
lame -b 96 --resample 44.1 "$work/mix.wav" "$out/floor-55.mp3"

speech 48000 1
noise 48000 1 7.85 0.00974
sox -m -v 1 "$work/speech.wav" -v 1 "$work/floor.wav" "$work/mix.wav"
lame -m m -b 64 --resample 48 "$work/mix.wav" "$out/floor-45.mp3"

noise 48000 1 4 0.00974
lame -m m -b 64 --resample 48 "$work/floor.wav" "$out/silence-floor.mp3"

ls -l "$out"
