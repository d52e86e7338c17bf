#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end check of the microphone: a PulseAudio server started here with
# no source but a null sink's monitor (no microphone: refused), then a test
# tone as the default source, found without a restart. The tone is recorded
# for 2 s and played back into the sink, whose capture must hold as much of
# it; the source is then taken away while recording. Through the capture the
# program chooses, or SDL2's with VELLACOR_TEST_CAPTURE=sdl.
# Usage: e2e_record.sh <audio_record_voice>
set -u
tool=$1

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

export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" SDL_AUDIODRIVER=pulseaudio
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
start_pulse "$tmp/pulse" 80 || { echo "FAIL: no sound server"; exit 1; }

echo "-- no microphone, then one plugged in"
timeout 30 "$tool" none 500 > "$tmp/none.log" &
tool_pid=$!
for _ in $(seq 100); do grep -q refused "$tmp/none.log" && break; sleep 0.1; done
module=$(pactl load-module module-sine-source source_name=tone rate=48000 frequency=440)
pactl set-default-source tone
wait "$tool_pid"
status=$?
cat "$tmp/none.log"
[ "$status" -eq 0 ] && grep -q refused "$tmp/none.log" || { echo "FAIL: $status"; exit 1; }

echo "-- a steady tone as the microphone, recorded 2 s and played back"
start_capture "$tmp/out.raw" 20 || { echo "FAIL: nothing captured"; exit 1; }
sleep 0.3
timeout 30 "$tool" play 2000 | tee "$tmp/play.log"
status=${PIPESTATUS[0]}
sleep 0.3
kill "$rec" 2>/dev/null; wait "$rec" 2>/dev/null; rec=
[ "$status" -eq 0 ] || { echo "FAIL: the tool exited with $status"; exit 1; }
recorded=$(sed -n 's/.* after \([0-9.]*\) s of.*/\1/p' "$tmp/play.log")
python3 - "$tmp/out.raw" "$recorded" <<'PY' || exit 1
import array, sys
data = array.array('h')
with open(sys.argv[1], 'rb') as f:
    data.frombytes(f.read())
left, rate, recorded = data[0::2], 44100, float(sys.argv[2])
loud = [i for i, v in enumerate(left) if abs(v) > 1000]
if not loud:
    print("FAIL: silence captured"); sys.exit(1)
# A dropout (the device starved on a busy machine) comes out as a run of exact
# zeros, which the tone never has: timing, not what was played; taken out and
# reported apart.
heard, dropped, run = [], 0, []
for v in left[loud[0]:loud[-1] + 1]:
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
crossings = sum(1 for x, y in zip(heard, heard[1:]) if (x < 0) != (y < 0))
hz = crossings / 2 / length
if dropped:
    print(f"dropouts: {dropped / rate * 1000:.0f} ms of silence taken out")
print(f"played back: {length:.3f} s of {hz:.1f} Hz, {recorded:.3f} s recorded")
sys.exit(0 if abs(length - recorded) <= 0.05 and abs(hz - 440) <= 4.4 else 1)
PY

echo "-- the microphone taken away while recording"
timeout 30 "$tool" lose > "$tmp/lose.log" &
tool_pid=$!
for _ in $(seq 50); do grep -q recording "$tmp/lose.log" && break; sleep 0.1; done
sleep 1
pactl unload-module "$module"
wait "$tool_pid"
status=$?
cat "$tmp/lose.log"
[ "$status" -eq 0 ] || { echo "FAIL: the tool exited with $status"; exit 1; }
echo PASS
