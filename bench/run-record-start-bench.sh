#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# How soon the microphone's recording starts: the time from Record to the
# first sample the recording keeps (the first block's arrival less its own
# length), idle and beside busy loops, through the capture the station
# chooses (PulseAudio's record stream). The microphone delivers in small
# blocks, as a real one does: a 1000 Hz tone played into a null sink whose
# monitor, remapped, is the default source, and that monitor recorded in
# 10 ms steps. As root the recorder and the
# loops run as the system user vellacor-bench (made if missing), nice 0, no
# real-time; otherwise as the current user. On a machine with more cores,
# everything runs on cores 0 and 1.
# Usage: run-record-start-bench.sh <bench_record> <work folder> [rounds=10] [loops=16]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 <bench_record> <work folder> [rounds=10] [loops=16]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/e2e/headless.sh
. "$here/../tests/e2e/headless.sh"
on_two_cores "$0" "$@"
tool=$(realpath "$1")
dir=$(mkdir -p "$2" && cd "$2" && pwd)
rounds=${3:-10} loop_count=${4:-16}
for n in "$rounds" "$loop_count"; do
  [[ $n =~ ^[0-9]+$ && $n -ge 1 ]] || { echo "rounds and loops: whole numbers, 1 or more" >&2; exit 2; }
done
for t in pulseaudio pactl setpriv; do
  command -v "$t" >/dev/null || { echo "missing: $t; tools/install-deps.sh test installs it."; exit 1; }
done

umask 022
work=$(mktemp -d "$dir/record-start.XXXX")
chmod 711 "$work"
bench_account
"${as_user[@]}" test -x "$tool" || { echo "the recording account cannot run $tool: every folder above it needs o+x"; exit 1; }
loops=()
keeper=''
trap 'stop_loops; [ -n "$keeper" ] && kill "$keeper"; stop_headless; rm -rf "$work"' EXIT
start_pulse "$work/pulse" $((rounds * 2 * 30 + 60))
chmod 711 "$work/pulse" "$work/pulse/run" # anyone may connect to the socket
pactl load-module module-null-sink sink_name=voice rate=48000 channels=1 >/dev/null
pactl load-module module-sine sink=voice frequency=1000 >/dev/null
pactl load-module module-remap-source master=voice.monitor source_name=mic >/dev/null
pactl set-default-source mic
# The null sink's monitor recorded in short steps holds the sink to them, as
# a sound card's clock would: left alone, a null sink renders up to 2 s ahead
# and the first block of a new recording waits for the end of its current one.
parecord -d voice.monitor --latency-msec=10 --raw "$work/held.raw" &
keeper=$!
for _ in $(seq 50); do [ -s "$work/held.raw" ] && break; sleep 0.1; done
sleep 2 # the block the sink was rendering when the keeper came
launch=("${as_user[@]}" env -i "HOME=$user_home" "PATH=$PATH" "PULSE_SERVER=$PULSE_SERVER"
  "XDG_RUNTIME_DIR=$work/pulse/run" "QT_QPA_PLATFORM=offscreen")

results="$dir/record-start-results.txt"
: >"$results"
echo "$rounds rounds idle and beside $loop_count busy loops, on $(nproc) cores, as $runner"
for load in idle loops; do
  if [ "$load" = loops ]; then
    start_loops "$loop_count" "${launch[@]}"
    sleep 1
  fi
  for round in $(seq "$rounds"); do
    ms=$("${launch[@]}" timeout 40 "$tool" soak 1000 2>/dev/null |
      sed -n 's/.*first sample kept \([0-9.-]*\) ms after Record.*/\1/p' || true)
    echo "$load $round ${ms:-none}" | tee -a "$results"
  done
  stop_loops
done

echo
python3 - "$results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    load, _, ms = line.split()
    rows.setdefault(load, []).append(None if ms == "none" else float(ms))
print("| load | first sample kept after Record, ms: median (lowest-highest) | no recording |")
print("|---|---:|---:|")
for load, values in rows.items():
    got = [v for v in values if v is not None]
    figure = f"{statistics.median(got):.1f} ({min(got):.1f}-{max(got):.1f})" if got else "-"
    print(f"| {load} | {figure} | {len(values) - len(got)} |")
PY
