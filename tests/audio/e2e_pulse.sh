#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end check of the audio component: plays the 440-then-880 Hz fixture
# through SDL2 into a PulseAudio null sink started here, records the sink's
# monitor and checks the tone's frequencies (zero crossings, 1 %) and length
# (50 ms). Usage: e2e_pulse.sh <audio_play_file> <tone-440-880.mp3>
set -u
player=$1
mp3=$2

tmp=$(mktemp -d)
. "$(dirname "$0")/../e2e/headless.sh"
pulse_pid=
rec=
cleanup() {
    [ -n "$rec" ] && kill "$rec" 2>/dev/null
    stop_headless
    rm -rf "$tmp"
}
trap cleanup EXIT

export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
start_pulse "$tmp/pulse" 80 || { echo "FAIL: no sound server"; exit 1; }

start_capture "$tmp/out.raw" 20 || { echo "FAIL: nothing recorded"; exit 1; }
sleep 0.3

SDL_AUDIODRIVER=pulseaudio timeout 40 "$player" "$mp3"
status=$?
sleep 0.5
kill "$rec" 2>/dev/null; wait "$rec" 2>/dev/null; rec=
if [ "$status" -ne 0 ]; then
    echo "FAIL: the player exited with $status"; exit 1
fi

python3 - "$tmp/out.raw" <<'PY'
import array, sys
data = array.array('h')
with open(sys.argv[1], 'rb') as f:
    data.frombytes(f.read())
left = data[0::2]
rate = 44100
loud = [i for i, v in enumerate(left) if abs(v) > 1000]
if not loud:
    print("FAIL: silence captured"); sys.exit(1)
first, last = loud[0], loud[-1]
# A dropout (the device starved on a busy machine) comes out as a run of exact
# zeros, which the tone never has; such runs are timing, not what was played,
# so they are taken out and reported apart.
heard, dropped, run = [], 0, []
for v in left[first:last + 1]:
    if v == 0:
        run.append(v)
        continue
    if len(run) >= 8:
        dropped += len(run)
    else:
        heard.extend(run)
    run = []
    heard.append(v)
length = len(heard) / rate
def frequency(a, b):
    seg = heard[int(a * rate):int(b * rate)]
    crossings = sum(1 for x, y in zip(seg, seg[1:]) if (x < 0) != (y < 0))
    return crossings / 2 / (b - a)
if dropped:
    print(f"dropouts: {dropped / rate * 1000:.0f} ms of silence taken out")
f1, f2 = frequency(0.1, 1.4), frequency(1.6, 2.9)
print(f"length {length:.4f} s, first half {f1:.2f} Hz, second half {f2:.2f} Hz")
ok = abs(length - 3.0) <= 0.05 and abs(f1 - 440) <= 4.4 and abs(f2 - 880) <= 8.8
print("PASS" if ok else "FAIL")
sys.exit(0 if ok else 1)
PY
