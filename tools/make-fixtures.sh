#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the small MP3 fixtures of the audio tests (tests/fixtures) with sox and lame.
# Deterministic: the same tools give the same bytes. Run from anywhere.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

sox() { command sox -R -V1 "$@"; }
lame() { command lame --quiet --noreplaygain "$@"; }

# A constant 440 Hz tone, CBR 128 kbit/s with a title tag (ID3v2 in front).
sox -n -r 44100 -c 2 -b 16 "$work/a440.wav" synth 2 sine 440 gain -6
lame -b 128 --add-id3v2 --tt "Lesson one" "$work/a440.wav" "$out/cbr.mp3"

# Something whose bit rate moves: a tone, noise, then a chord.
sox -n -r 44100 -c 2 -b 16 "$work/p1.wav" synth 0.7 sine 330 gain -6
sox -n -r 44100 -c 2 -b 16 "$work/p2.wav" synth 0.6 pinknoise gain -12
sox -n -r 44100 -c 2 -b 16 "$work/p3.wav" synth 0.7 sine 262 sine 330 sine 392 gain -9
sox "$work/p1.wav" "$work/p2.wav" "$work/p3.wav" "$work/mixed.wav"
# VBR with its Xing/LAME header, and the same without any header (-t).
lame -V 4 "$work/mixed.wav" "$out/vbr-xing.mp3"
lame -V 4 -t "$work/mixed.wav" "$out/vbr-noheader.mp3"

# Mono, and a 22.05 kHz stream.
sox -n -r 44100 -c 1 -b 16 "$work/mono.wav" synth 1 sine 523.25 gain -6
lame -b 64 -m m "$work/mono.wav" "$out/mono.mp3"
sox -n -r 22050 -c 2 -b 16 "$work/r22.wav" synth 2 sine 660 gain -6
lame -b 64 --resample 22.05 "$work/r22.wav" "$out/rate22050.mp3"

# 1.5 s at 440 Hz then 1.5 s at 880 Hz: the end-to-end test hears both halves.
sox -n -r 44100 -c 2 -b 16 "$work/t1.wav" synth 1.5 sine 440 gain -6
sox -n -r 44100 -c 2 -b 16 "$work/t2.wav" synth 1.5 sine 880 gain -6
sox "$work/t1.wav" "$work/t2.wav" "$work/tone.wav"
lame -b 96 --resample 44.1 "$work/tone.wav" "$out/tone-440-880.mp3"

# Unusual streams of the broken corpus (tests/fixtures/broken): free format,
# MPEG 2.5 at 8 kHz, MPEG 2 at a low rate, frames with CRCs. The script after
# them derives every other kind from these and the fixtures above.
mkdir -p "$out/broken"
sox -n -r 44100 -c 2 -b 16 "$work/short.wav" synth 0.4 sine 440 gain -6
lame --freeformat -b 100 --resample 44.1 "$work/short.wav" "$out/broken/freeformat.mp3"
lame -p -b 64 --resample 44.1 "$work/short.wav" "$out/broken/crc-ok.mp3"
sox -n -r 8000 -c 1 -b 16 "$work/r8.wav" synth 0.6 sine 300 gain -6
lame -b 16 --resample 8 "$work/r8.wav" "$out/broken/mpeg25-8k.mp3"
sox -n -r 22050 -c 1 -b 16 "$work/r22low.wav" synth 0.6 sine 300 gain -6
lame -b 8 --resample 22.05 "$work/r22low.wav" "$out/broken/mpeg2-22k-8kbit.mp3"
python3 "$(dirname "$0")/make-broken-fixtures.py"

ls -l "$out"/*.mp3
