#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the 60-minute VBR files of the audio benchmarks (not committed):
#   <dir>/hour-xing.mp3      VBR with its Xing/LAME header
#   <dir>/hour-noheader.mp3  the same frames without that header
# Usage: make-bench-audio.sh [dir]   (default: build/bench-data). Takes a minute or two.
set -euo pipefail
dir=${1:-"$(cd "$(dirname "$0")/.." && pwd)/build/bench-data"}
mkdir -p "$dir"
if [ -s "$dir/hour-xing.mp3" ] && [ -s "$dir/hour-noheader.mp3" ]; then
    echo "$dir: already made"; exit 0
fi
# Left: pink noise; right: a tone whose pitch wanders: the bit rate moves.
sox -R -V1 -n -r 44100 -c 2 -b 16 -t wav - synth 3600 pinknoise sine 220-880 gain -10 \
    | lame --quiet -V 4 - "$dir/hour-xing.mp3"
# The header is the first MPEG frame: drop it.
python3 - "$dir/hour-xing.mp3" "$dir/hour-noheader.mp3" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
h = int.from_bytes(data[0:4], 'big')
assert h >> 21 == 0x7FF, "no frame at the start"
version = (h >> 19) & 3          # 3: MPEG-1
bitrate_index = (h >> 12) & 15
rate_index = (h >> 10) & 3
padding = (h >> 9) & 1
assert version == 3
bitrate = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320][bitrate_index] * 1000
rate = [44100, 48000, 32000][rate_index]
size = 144 * bitrate // rate + padding
assert data[size:size + 2] in (b'\xff\xfb', b'\xff\xfa', b'\xff\xf3', b'\xff\xf2'), "second frame not found"
open(sys.argv[2], 'wb').write(data[size:])
PY
ls -l "$dir"
