#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sentence scan of 60-minute files (made on first use, never committed):
#   hour-speech.mp3     spoken-like: noise bursts with a syllable rhythm and
#                       pauses of 0.2 to 1.5 s, in the demo's format (mono
#                       22.05 kHz, 32 kbit/s); a 60 s pattern said 60 times
#   hour-speech-44k.mp3 the same sound as a CD-quality course has it (joint
#                       stereo 44.1 kHz, VBR, LAME -V 4)
#   hour-noheader.mp3   the audio benchmarks' 44.1 kHz stereo VBR file
# Usage: run-sentences-bench.sh <bench_sentences binary> [data dir]
set -euo pipefail
bench=$1
here="$(cd "$(dirname "$0")" && pwd)"
dir=${2:-"$here/../build/bench-data"}
mkdir -p "$dir"

speech="$dir/hour-speech.mp3" speech44="$dir/hour-speech-44k.mp3"
if [ ! -s "$speech" ] || [ ! -s "$speech44" ]; then
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    parts=()
    n=0
    # burst seconds, pause seconds: 24 sentences a minute, 8 pauses under 0.35 s
    for pair in 2.1:0.9 1.4:0.25 1.8:0.6 0.9:1.5 2.6:0.3 1.2:0.8 1.7:0.45 2.2:1.2 \
                1.0:0.2 1.5:0.7 2.4:0.5 1.1:1.0 1.9:0.3 1.3:0.6 2.0:0.9 0.8:0.25 \
                1.6:1.1 2.3:0.4 1.2:0.3 1.4:0.55 2.5:1.3 1.0:0.65 1.8:0.2 1.1:0.75; do
        n=$((n + 1))
        sox -R -V1 -n -r 22050 -c 1 -b 16 "$work/b$n.wav" synth "${pair%:*}" whitenoise gain -8 \
            tremolo 4 80 fade t 0.01 "${pair%:*}" 0.01
        sox -R -V1 -n -r 22050 -c 1 -b 16 "$work/p$n.wav" trim 0 "${pair#*:}"
        parts+=("$work/b$n.wav" "$work/p$n.wav")
    done
    sox -R -V1 "${parts[@]}" "$work/minute.wav"
    sox -R -V1 "$work/minute.wav" "$work/pattern.wav" pad 0 60 trim 0 60
    sox -R -V1 "$work/pattern.wav" "$work/hour.wav" repeat 59
    [ -s "$speech" ] || lame --quiet --noreplaygain -m m -b 32 --resample 22.05 "$work/hour.wav" "$speech"
    if [ ! -s "$speech44" ]; then
        sox -R -V1 "$work/hour.wav" -r 44100 -c 2 "$work/hour44.wav"
        lame --quiet --noreplaygain -m j -V 4 "$work/hour44.wav" "$speech44"
    fi
fi
"$here/make-bench-audio.sh" "$dir" >/dev/null

echo "== 60 minutes of speech-like sound, mono 22.05 kHz 32 kbit/s"
"$bench" "$speech" 5
echo "== the same speech-like hour, joint stereo 44.1 kHz VBR"
"$bench" "$speech44" 5
echo "== 60 minutes of noise and tone, stereo 44.1 kHz VBR"
"$bench" "$dir/hour-noheader.mp3" 5
