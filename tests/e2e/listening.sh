#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The built station under Xvfb (1024x768), playing through SDL2 into a
# PulseAudio null sink started here, on a content folder of one album whose
# 20 s tone is 440 Hz for 10 s then 880 Hz. Checks what is heard:
# a click on the title plays 440 Hz; dragging the thumb past the middle makes
# 880 Hz heard; the stop button brings silence; play again, then the quit
# button ends the program and the sound.
# Usage: listening.sh <vellacor> <work folder>
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
program=$(realpath "$1") work=$2
rm -rf "$work"
mkdir -p "$work/content/01 Tone" "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export MESA_SHADER_CACHE_DISABLE=true QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
export SDL_AUDIODRIVER=pulseaudio
unset QT_QPA_PLATFORM

# The tone, written as a Windows CD would name it.
sox -n -r 44100 -c 2 "$work/a.wav" synth 10 sine 440 vol 0.5
sox -n -r 44100 -c 2 "$work/b.wav" synth 10 sine 880 vol 0.5
sox "$work/a.wav" "$work/b.wav" "$work/tone.wav"
lame --quiet -b 128 "$work/tone.wav" "$work/content/01 Tone/Two Tones.MP3"
printf '[Titres]\r\nprincipal=Ecoute\r\n' >"$work/content/lurn.ini"

. "$(dirname "$0")/headless.sh"
rec=
app=
cleanup() {
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null || true
  [ -n "$rec" ] && kill "$rec" 2>/dev/null || true
  stop_headless
}
trap cleanup EXIT

start_pulse "$work/pulse" 170
start_xvfb "$work" 170

raw="$work/heard.raw"
start_capture "$raw" 20

(cd "$work/content" && exec "$program") >"$work/station.log" 2>&1 &
app=$!
for _ in $(seq 100); do
  xdotool search --onlyvisible --pid "$app" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 2

# Marks what has been captured so far, in samples.
mark() { echo $(( $(stat -c %s "$raw") / 4 )); }
marks=()
note() { marks+=("$1:$(mark)"); }

# The first title: the list starts at 29,170 in the window.
xdotool mousemove 100 180 click 1
sleep 1
note click
sleep 1.5
note played
# The thumb stands near 32 + 210 * 2.5 / 20 = 58; drag it 130 pixels right.
xdotool mousemove 72 82 mousedown 1 sleep 0.2 mousemove 130 82 sleep 0.2 mousemove 202 82 \
  sleep 0.2 mouseup 1
sleep 1
note dragged
sleep 1.5
note seeked
# Stop.
xdotool mousemove 260 154 click 1
sleep 1
note stopped
sleep 1.5
note silent
# Play again, then quit while playing.
xdotool mousemove 236 154 click 1
sleep 1.5
note replay
sleep 1
note replayed
xdotool mousemove 987 73 click 1
clicked=$(date +%s%3N)
while kill -0 "$app" 2>/dev/null && [ $(( $(date +%s%3N) - clicked )) -lt 4000 ]; do sleep 0.05; done
if kill -0 "$app" 2>/dev/null; then echo "still running 4 s after the quit click"; exit 1; fi
wait "$app" && status=0 || status=$?
app=
echo "ended $(( $(date +%s%3N) - clicked )) ms after the quit click, status $status"
sleep 1
note quit
sleep 1
note after
kill "$rec"; wait "$rec" 2>/dev/null || true; rec=
[ "$status" -eq 0 ] || { cat "$work/station.log"; exit 1; }

python3 - "$raw" "${marks[@]}" <<'PY'
import array, sys
data = array.array('h')
with open(sys.argv[1], 'rb') as f:
    data.frombytes(f.read())
left = data[0::2]
marks = dict(m.split(':') for m in sys.argv[2:])
marks = {k: int(v) for k, v in marks.items()}
rate = 44100
def segment(a, b):
    return left[marks[a]:marks[b]]
def loudness(seg):
    return max((abs(v) for v in seg), default=0)
# The tone's pitch counted over the sample pairs that lie in loud 10 ms
# blocks, so that a short dropout on a busy machine (timing, not what is
# played) does not read as a wrong note; the loud share is checked apart.
block = rate // 100
checks = []
def tone(name, a, b, hz):
    seg = segment(a, b)
    loud = [loudness(seg[i:i + block]) > 3000 for i in range(0, len(seg), block)]
    pairs = [(x, y) for i, (x, y) in enumerate(zip(seg, seg[1:]))
             if loud[i // block] and loud[(i + 1) // block]]
    share = len(pairs) / max(1, len(seg) - 1)
    crossings = sum(1 for x, y in pairs if (x < 0) != (y < 0))
    f = crossings / 2 / (len(pairs) / rate) if pairs else 0
    ok = share >= 0.8 and abs(f - hz) <= hz * 0.02
    checks.append(ok)
    print(f"{name}: {len(seg)/rate:.2f} s, {share:.0%} loud, {f:.1f} Hz (want {hz}) "
          f"{'ok' if ok else 'FAIL'}")
def silence(name, a, b):
    seg = segment(a, b)
    l = loudness(seg)
    ok = len(seg) > rate // 2 and l < 200
    checks.append(ok)
    print(f"{name}: {len(seg)/rate:.2f} s, peak {l} {'ok' if ok else 'FAIL'}")
tone("title clicked", "click", "played", 440)
tone("thumb dragged past the middle", "dragged", "seeked", 880)
silence("stopped", "stopped", "silent")
tone("played again from the start", "replay", "replayed", 440)
silence("after quitting", "quit", "after")
sys.exit(0 if all(checks) else 1)
PY
