#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every audio benchmark on the 60-minute VBR files (made on first use).
# Usage: run-audio-bench.sh <bench_audio binary> [data dir]
set -euo pipefail
bench=$1
here="$(cd "$(dirname "$0")" && pwd)"
dir=${2:-"$here/../build/bench-data"}
"$here/make-bench-audio.sh" "$dir" >/dev/null
noheader="$dir/hour-noheader.mp3"
xing="$dir/hour-xing.mp3"

echo "== 60-minute VBR without header"
"$bench" throughput "$noheader"
"$bench" first-sample "$noheader"
"$bench" seek "$noheader"
echo "== 60-minute VBR with Xing header"
"$bench" seek "$xing"
echo "== real-time playing"
"$bench" cpu "$noheader" 20
SDL_AUDIODRIVER=dummy "$bench" cpu "$noheader" 20 sdl
