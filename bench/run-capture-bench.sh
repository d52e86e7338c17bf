#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The microphone under CPU load: the station's recorder records a steady tone
# (a PulseAudio sine source as the default source) while 16 busy loops run on
# the machine, through each capture it can choose (PulseAudio's record stream,
# SDL2's capture), the order alternating by round. As root the recorder and
# the loops run as the system user vellacor-bench (made if missing), nice 0,
# no real-time; otherwise as the current user.
# For each recording: the length kept against the time it ran, and the breaks
# in the tone (a lost block jumps the sine's phase; 0 is the goal).
# Usage: run-capture-bench.sh <bench_record> <work folder> [seconds=30] [rounds=3] [loops=16]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 <bench_record> <work folder> [seconds=30] [rounds=3] [loops=16]" >&2; exit 2; }
tool=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mkdir -p "$2" && cd "$2" && pwd)
seconds=${3:-30} rounds=${4:-3} loop_count=${5:-16}
for n in "$seconds" "$rounds" "$loop_count"; do
  [[ $n =~ ^[0-9]+$ && $n -ge 1 ]] || { echo "seconds, rounds and loops: whole numbers, 1 or more" >&2; exit 2; }
done
[ "$seconds" -le 55 ] || { echo "seconds: 55 at most (a recording stops at 60 s)" >&2; exit 2; }
for t in pulseaudio pactl setpriv; do
  command -v "$t" >/dev/null || { echo "missing: $t; tools/install-deps.sh test installs it."; exit 1; }
done

umask 022
work=$(mktemp -d "$dir/capture.XXXX")
chmod 711 "$work"
# shellcheck source=../tests/e2e/headless.sh
. "$here/../tests/e2e/headless.sh"
bench_account
"${as_user[@]}" test -x "$tool" || { echo "the recording account cannot run $tool: every folder above it needs o+x"; exit 1; }
loops=()
trap 'stop_loops; stop_headless; rm -rf "$work"' EXIT
start_pulse "$work/pulse" $((rounds * 2 * (seconds + 30) + 60))
chmod 711 "$work/pulse" "$work/pulse/run" # anyone may connect to the socket
pactl load-module module-sine-source source_name=tone rate=48000 frequency=440 >/dev/null
pactl set-default-source tone
launch=("${as_user[@]}" env -i "HOME=$user_home" "PATH=$PATH" "PULSE_SERVER=$PULSE_SERVER"
  "XDG_RUNTIME_DIR=$work/pulse/run" "QT_QPA_PLATFORM=offscreen")

results="$dir/capture-results.txt"
: >"$results"
echo "$loop_count busy loops on $(nproc) cores, $seconds s a recording, $rounds rounds, as $runner"
for round in $(seq "$rounds"); do
  order=(pulse sdl)
  [ $((round % 2)) -eq 0 ] && order=(sdl pulse)
  for capture in "${order[@]}"; do
    start_loops "$loop_count" "${launch[@]}"
    sleep 1
    env=()
    [ "$capture" = sdl ] && env=(VELLACOR_TEST_CAPTURE=sdl SDL_AUDIODRIVER=pulseaudio)
    line=$("${launch[@]}" "${env[@]}" timeout $((seconds + 40)) "$tool" soak $((seconds * 1000)) 2>/dev/null |
      sed -n 's/^soak: //p' || true)
    stop_loops
    echo "round $round, $capture: ${line:-no recording}" | tee -a "$results"
  done
done

echo
python3 - "$results" <<'PY'
import re, sys
rows = {}
for line in open(sys.argv[1]):
    m = re.match(r"round \d+, (\w+): ([\d.]+) s kept of ([\d.]+) s recorded, (\d+) breaks", line)
    name = line.split(",")[1].split(":")[0].strip()
    r = rows.setdefault(name, {"lost": [], "breaks": [], "failed": 0})
    if not m:
        r["failed"] += 1
        continue
    r["lost"].append(max(0.0, float(m[3]) - float(m[2])) * 1000)
    r["breaks"].append(int(m[4]))
print("| capture | breaks in the tone (by round) | time recorded less time kept, ms (by round) | no recording |")
print("|---|---:|---:|---:|")
for name, r in rows.items():
    print(f"| {name} | {', '.join(map(str, r['breaks']))} | {', '.join(f'{x:.0f}' for x in r['lost'])} | {r['failed']} |")
PY
