#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The position the player reports against the sound heard, on the PulseAudio
# output with its deep buffer: idle, then with 16 busy loops, three times
# each, into a PulseAudio null sink. See README.md.
# Usage: run-position-bench.sh <bench_position> <data folder>
set -euo pipefail
# shellcheck source=../tests/e2e/headless.sh
. "$(dirname "$0")/../tests/e2e/headless.sh"
on_two_cores "$0" "$@"
bench=$(realpath "$1") data=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$data"
work=$(cd "$data" && pwd)/position
rm -rf "$work"
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
hogs=()
pin=''
cleanup() {
  for h in "${hogs[@]}" $pin; do kill "$h" 2>/dev/null || true; done
  stop_headless
}
trap cleanup EXIT
start_pulse "$work/pulse" 900
# A null sink starts with long blocks and hands each to its monitor as soon
# as it is made, while it counts it as played over the block's length: the
# first second's bursts then reach the monitor up to 250 ms before the sink
# says they play. A device plays at a steady period; a 5 ms recording of the
# monitor, running throughout, holds the sink to short blocks as one would.
# NO_PIN=1 measures without it.
if [ -z "${NO_PIN:-}" ]; then
  parecord -d capture.monitor --latency-msec=5 --raw /dev/null &
  pin=$!
  sleep 1
fi

# 20 ms of 1 kHz at half scale every 0.5 s, 30 s, from 0.25 s.
sox -n -r 44100 -c 2 "$work/unit.wav" synth 0.02 sine 1000 vol 0.5 pad 0 0.48
sox "$work/unit.wav" "$work/bursts.wav" repeat 59 pad 0.25 0
lame --quiet -b 128 "$work/bursts.wav" "$work/bursts.mp3"

for load in ${LOADS:-idle loops}; do
  if [ "$load" = loops ]; then
    for _ in $(seq 16); do
      bash -c 'while :; do :; done' &
      hogs+=($!)
    done
  fi
  for round in $(seq ${ROUNDS:-3}); do
    "$bench" "$work/bursts.mp3" capture.monitor >"$work/$load-$round.txt" 2>&1 || true
    echo "$load, round $round: $(tail -n 1 "$work/$load-$round.txt")"
  done
  for h in "${hogs[@]}"; do kill "$h" 2>/dev/null || true; done
  hogs=()
done
