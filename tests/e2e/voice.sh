#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The pupil's voice heard end to end: the built station under Xvfb
# (1024x768), playing through SDL2 into a PulseAudio null sink whose monitor
# is recorded, with a test tone (PulseAudio's sine source, 1000 Hz) as the
# default microphone, driven by xdotool key presses.
# Content: one album of tone bursts (0.8 s of tone, then 0.7 s of silence),
# burst k at 440 * 2^(k/24) Hz: each burst is a sentence, and its pitch tells
# which one is heard.
# - Into the first burst: r, 2 s, r (playback pauses, nothing heard), v: the
#   microphone's tone for as long as it was recorded; c: the first burst
#   whole, a short gap, then the microphone's tone again.
# - r, then the microphone taken away (its module unloaded) while recording:
#   no error box, Space still plays the album, v plays what was recorded
#   before, r without a microphone changes nothing (v again: the same).
# The test tone comes in blocks of up to 2 s: the station's capture device
# takes that long to close, and the recording is there once it has; v waits
# for the station's capture stream to go. The script waits on what it hears
# where a key must fall within a burst; every wait is bounded. The recording
# is analysed at the end.
# Usage: voice.sh <vellacor> <work folder>
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
program=$(realpath "$1") work=$2
rm -rf "$work"
mkdir -p "$work/content/01 Bursts" "$work/home" "$work/run" "$work/parts"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export MESA_SHADER_CACHE_DISABLE=true QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
export SDL_AUDIODRIVER=pulseaudio
unset QT_QPA_PLATFORM
began=$(date +%s%3N)

for k in $(seq 0 5); do
  f=$(awk -v k="$k" 'BEGIN { printf "%.3f", 440 * 2 ^ (k / 24) }')
  sox -n -r 44100 -c 2 "$work/parts/$k.wav" synth 0.8 sine "$f" vol 0.6 \
    fade q 0.005 0.8 0.005 pad 0 0.7
done
sox "$work/parts/"*.wav "$work/bursts.wav"
lame --quiet -b 128 "$work/bursts.wav" "$work/content/01 Bursts/Bursts.mp3"
printf '[Titres]\r\nprincipal=Ecoute\r\n' >"$work/content/lurn.ini"

. "$(dirname "$0")/headless.sh"
rec=
app=
cleanup() {
  [ -n "${watch_PID:-}" ] && kill "$watch_PID" 2>/dev/null || true
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null || true
  [ -n "$rec" ] && kill "$rec" 2>/dev/null || true
  stop_headless
}
trap cleanup EXIT

start_pulse "$work/pulse" 110
start_xvfb "$work" 110
microphone=$(pactl load-module module-sine-source source_name=mic rate=48000 frequency=1000)
pactl set-default-source mic

raw="$work/heard.raw"
start_capture "$raw" 20

# shellcheck source=marks.sh
. "$(dirname "$0")/marks.sh"

(cd "$work/content" && exec "$program") >"$work/station.log" 2>&1 &
app=$!
for _ in $(seq 100); do
  xdotool search --onlyvisible --pid "$app" >/dev/null 2>&1 && break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null || { echo "the station did not start"; cat "$work/station.log"; exit 1; }
xdotool search --onlyvisible --pid "$app" >/dev/null 2>&1 || { echo "no window within 10 s"; exit 1; }
sleep 1

# The station's windows other than its main one, and any error box, are
# faults: noted here, reported with the analysis.
faults=()
windows_alone() {
  local shown boxes
  shown=$({ xdotool search --onlyvisible --pid "$app" 2>/dev/null || true; } | wc -l)
  boxes=$({ xdotool search --onlyvisible --name 'Erreur' 2>/dev/null || true; } | wc -l)
  if [ "$shown" -ne 1 ] || [ "$boxes" -ne 0 ]; then
    faults+=("$1: $shown windows of the station shown, $boxes named Erreur")
  fi
  echo "$1: $shown window(s) shown, $boxes error box(es)"
}

# closed <seconds>: waits until the station has no capture stream on the
# test tone any more, at most that long; notes how long it took.
mic_index=$(pactl list short sources | awk '$2 == "mic" { print $1 }')
closed() {
  local since limit
  since=$(date +%s%3N) limit=$(($(date +%s%3N) + $1 * 1000))
  while pactl list short source-outputs | awk '{ print $2 }' | grep -qx "$mic_index"; do
    [ "$(date +%s%3N)" -lt "$limit" ] || { echo "the capture still runs $1 s after the stop"; return 0; }
    sleep 0.05
  done
  echo "the capture closed $(($(date +%s%3N) - since)) ms after the stop"
  sleep 0.1
}

# Record into the first burst, hear it, compare.
note click
xdotool mousemove 100 180 click 1
onsets 1 0 5 now
sleep 0.3
key record r
sleep 2
key recorded r
closed 4
key hear v
sleep 2.6
key compare c
sleep 4.6

# The microphone taken away while recording.
key record2 r
sleep 1.2
note unplug
pactl unload-module "$microphone"
note unplugged
sleep 1.2
windows_alone "microphone taken away while recording"
echo "capture streams after the microphone went: $(pactl list short source-outputs |
  awk '{ print $2 }' | tr '\n' ' ')(sources: $(pactl list short sources | awk '{ print $1 "=" $2 }' |
  tr '\n' ' '))"
key play space
sleep 1.2
key pause space
sleep 0.4
key hear2 v
sleep 2.4
key record3 r
sleep 0.6
windows_alone "r without a microphone"
key hear3 v
sleep 2.4
note end
windows_alone "at the end"
kill -0 "$app" 2>/dev/null || faults+=("the station ended by itself")
kill "$rec"
wait "$rec" 2>/dev/null || true
rec=
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=
echo "made, played and recorded in $((($(date +%s%3N) - began) / 1000)) s"
printf '%s\n' "${marks[@]}" >"$work/marks.txt"
for f in "${faults[@]}"; do echo "FAIL: $f"; done

python3 - "$(dirname "$0")" "$raw" "${marks[@]}" <<'PY' || { echo "a voice key was not heard doing its job"; exit 1; }
import array, sys
sys.path.insert(0, sys.argv[1])
import heard as monitor
x, marks = monitor.load(sys.argv[2], sys.argv[3:])
rate = monitor.RATE
def T(name):
    return marks[name]
def s(seconds):
    return int(seconds * rate)
def sec(samples):
    return samples / rate

# Loudness in 5 ms blocks; a sound is a run of loud blocks, runs closer than
# 40 ms merged (a dropout on a busy machine), its ends refined to the sample.
LOUD, QUIET, B = monitor.LOUD, monitor.QUIET, monitor.BLOCK
env = monitor.envelope(x)
sounds = monitor.sounds(x, env)

def freq(a, b):
    return monitor.freq(x, a, b)
# What a pitch is (within 1 %): a burst's index or 'mic'.
def kind(f):
    if f is None:
        return None
    for name, hz in (('mic', 1000),):
        if abs(f / hz - 1) < 0.01:
            return name
    for k in range(6):
        if abs(f / (440 * 2 ** (k / 24)) - 1) < 0.01:
            return k
    return None
def what(u):
    edge = min(s(0.03), (u[1] - u[0]) // 4)
    return kind(freq(u[0] + edge, u[1] - edge))
# What sounded: silent stretches of 2 ms or more (dropouts) left out.
def sounded(u):
    return sec(u[1] - u[0] - monitor.dropped(x, u[0], u[1]))
def between(a, b):
    return [u for u in sounds if a <= u[0] < b and sounded(u) >= 0.05]
def silent(a, b):
    return all(env[i] < QUIET for i in range(a // B, b // B))
def describe(us):
    return ', '.join(f"{what(u)} {sounded(u):.2f} s at +{sec(u[0] - base):.2f}" for u in us) or 'nothing'

checks = []
def check(name, ok, detail):
    checks.append(ok)
    print(f"{name}: {detail} {'ok' if ok else 'FAIL'}")

base = T('click')
got = between(T('click'), T('record'))
check("click: the first burst", [what(u) for u in got] == [0],
      f"heard {describe(got)} (want burst 0)")
base = T('record')
quiet = silent(T('record') + s(0.25), T('recorded'))
check("r: playback paused while recording", quiet, f"silent {quiet}")

# v: the microphone's tone, as long as the keys were apart.
want = sec(T('recorded') - T('record'))
base = T('hear')
got = between(T('hear'), T('compare'))
voice = got[0] if len(got) == 1 and what(got[0]) == 'mic' else None
check("v: the recording", voice is not None and abs(sounded(voice) - want) <= 0.3
      and sec(voice[0] - T('hear')) <= 0.5,
      f"heard {describe(got)} (want mic {want:.2f} s)")

# c: the first burst whole, a gap, then the same recording.
base = T('compare')
got = between(T('compare'), T('record2'))
kinds = [what(u) for u in got]
ok = kinds == [0, 'mic']
detail = f"heard {describe(got)}"
if ok:
    model, again = got
    gap = sec(again[0] - model[1])
    ok = (abs(sounded(model) - 0.8) <= 0.08 and sec(model[0] - T('compare')) <= 0.8
          and 0.5 <= gap <= 1.8 and abs(sounded(again) - want) <= 0.3
          and (voice is None or abs(sounded(again) - sounded(voice)) <= 0.1))
    detail += f", {gap:.2f} s between them (want burst 0 0.80 s, about 0.9 s, mic {want:.2f} s)"
check("c: the model, then the recording", ok, detail)

# The microphone taken away while recording: playback stays paused, Space
# still plays the album, the recording made so far is kept.
base = T('record2')
quiet = silent(T('record2') + s(0.25), T('play'))
check("r, microphone taken away: still paused", quiet, f"silent {quiet}")
base = T('play')
got = between(T('play'), T('pause') + s(0.2))
check("Space: the album plays on", len(got) >= 1 and all(isinstance(what(u), int) for u in got)
      and sec(got[0][0] - T('play')) <= 0.6, f"heard {describe(got)}")
# The tone comes in blocks of up to 2 s, handed over ahead of time: the
# recording may hold up to that much more than ran before the removal.
low, high = sec(T('unplug') - T('record2')) - 0.3, sec(T('unplugged') - T('record2')) + 2.1
base = T('hear2')
got = between(T('hear2'), T('record3'))
kept = got[0] if len(got) == 1 and what(got[0]) == 'mic' else None
check("v: what was recorded before the microphone went", kept is not None
      and low <= sounded(kept) <= high,
      f"heard {describe(got)} (want mic {low:.2f} to {high:.2f} s)")
base = T('record3')
quiet = silent(T('record3'), T('hear3'))
check("r without a microphone: nothing", quiet, f"silent {quiet}")
base = T('hear3')
got = between(T('hear3'), T('end'))
check("v again: the same recording", kept is not None and len(got) == 1
      and what(got[0]) == 'mic' and abs(sounded(got[0]) - sounded(kept)) <= 0.05,
      f"heard {describe(got)}")

sys.exit(0 if all(checks) else 1)
PY
[ "${#faults[@]}" -eq 0 ]
