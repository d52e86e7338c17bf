#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The station's keys heard end to end: the built program under Xvfb
# (1024x768), playing through SDL2 into a PulseAudio null sink whose monitor
# is recorded, driven by xdotool key presses.
# Content: album 1 is 32 tone bursts (0.65 s of tone, then 0.6 s of silence;
# one every 1.25 s, so a 5 s seek keeps the phase), burst k at
# 400 * 2^(k/24) Hz: the pitch tells which burst is heard, hence where
# playback stands. Album 2 is a steady 250 Hz tone. Each album has a page.
# With the focus in the album list: - (three times), = and + change the
# bursts' length, not their pitch; Ctrl+Right, Ctrl+Left (into a burst and at
# its start) step by sentence; Right and Left move by four bursts; Ctrl+Down
# and Ctrl+Up change the level; a pauses after each burst; l, l, l loops a
# stretch; Down, Up and Enter change album. With the focus in the page:
# Ctrl+Right, Right, Space, Down, Up, Enter and s.
# The script waits on what it hears (a helper watches the recording for burst
# onsets), so each key falls at a known place of a burst; every wait is
# bounded. The recording is analysed at the end.
# Usage: learner_keys.sh <vellacor> <work folder>
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
program=$(realpath "$1") work=$2
rm -rf "$work"
mkdir -p "$work/content/01 Steps" "$work/content/02 Low" "$work/home" "$work/run" "$work/parts"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export MESA_SHADER_CACHE_DISABLE=true QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
export SDL_AUDIODRIVER=pulseaudio
unset QT_QPA_PLATFORM
began=$(date +%s%3N)

# The albums.
for k in $(seq 0 31); do
  f=$(awk -v k="$k" 'BEGIN { printf "%.3f", 400 * 2 ^ (k / 24) }')
  sox -n -r 44100 -c 2 "$work/parts/$(printf %02d "$k").wav" synth 0.65 sine "$f" vol 0.6 \
    fade q 0.005 0.65 0.005 pad 0 0.6
done
sox "$work/parts/"*.wav "$work/steps.wav"
lame --quiet -b 128 "$work/steps.wav" "$work/content/01 Steps/Steps.mp3"
sox -n -r 44100 -c 2 "$work/low.wav" synth 8 sine 250 vol 0.6
lame --quiet -b 128 "$work/low.wav" "$work/content/02 Low/Low.mp3"
for album in "01 Steps" "02 Low"; do
  printf '<html><body style="height:2000px"><h1>%s</h1><p>Listen and repeat.</p></body></html>\n' \
    "${album#* }" >"$work/content/$album/index.htm"
done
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
kill -0 "$app" 2>/dev/null || { echo "the station did not start"; cat "$work/station.log"; exit 1; }
xdotool search --onlyvisible --pid "$app" >/dev/null 2>&1 || { echo "no window within 10 s"; exit 1; }
sleep 1

# shellcheck source=marks.sh
. "$(dirname "$0")/marks.sh"

# With the focus in the album list: a click on the first title plays album 1.
note click
xdotool mousemove 100 180 click 1
onsets 2 0 5
# Speed: 70 %, normal, 110 %, normal.
key slower minus minus minus
onsets 3 0.6 9
key normal equal
onsets 2 0.6 5
key faster plus
onsets 2 0.6 5
key normal2 equal
# Sentence steps: next 0.25 s into a burst; replay 0.5 s in; previous 0.15 s
# in (within the sentence's first half second, and late enough that the burst
# it cuts is long enough to be told by its pitch: a station that answers
# within a few tens of milliseconds left too little of it).
onsets 1 0.4 4
sleep 0.25
key next ctrl+Right
onsets 1 0.5 3
sleep 0.5
key replay ctrl+Left
onsets 1 0.5 3
sleep 0.15
key previous ctrl+Left
# Seeks within a burst's tone: 5 s is four bursts, so the tone goes on.
onsets 1 0.5 3
sleep 0.1
key ahead Right
onsets 1 0.5 3
sleep 0.1
key back Left
# Volume: four steps down, four up.
onsets 1 0.5 3
key vdown ctrl+Down ctrl+Down ctrl+Down ctrl+Down
onsets 1 0.3 3
sleep 0.7
key vup ctrl+Up ctrl+Up ctrl+Up ctrl+Up
onsets 1 0.3 3
sleep 0.7
# Pause after each sentence: on during a burst, off during the next one.
key repeat_on a
onsets 1 0.2 5
sleep 0.2
key repeat_off a
onsets 1 0.3 3
# A-B loop: A 0.1 s into a burst, B 1 s later, cleared after 2.6 s.
onsets 1 0.3 3
sleep 0.1
key loop_a l
sleep 1
key loop_b l
sleep 2.6
key loop_off l
onsets 2 0.2 5
sleep 0.3
# Albums: down (album 2), up (album 1 from its start), Enter on the second burst.
key down Down
sleep 1.2
key up Up
onsets 1 0.3 4
sleep 0.2
key enter Return
sleep 0.8

# With the focus in the page.
xdotool mousemove 650 400 click 1
onsets 1 0.3 3
sleep 0.25
key page_next ctrl+Right
onsets 1 0.5 3
sleep 0.1
key page_ahead Right
onsets 1 0.5 3
sleep 0.2
key page_pause space
sleep 1
key page_resume space
sleep 1
key page_down Down
sleep 1.2
key page_up Up
onsets 1 0.3 4
sleep 0.2
key page_enter Return
sleep 0.8
key page_stop s
sleep 1
note end
kill "$rec"
wait "$rec" 2>/dev/null || true
rec=
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=
echo "made, played and recorded in $((($(date +%s%3N) - began) / 1000)) s"
printf '%s\n' "${marks[@]}" >"$work/marks.txt"

python3 - "$(dirname "$0")" "$raw" "${marks[@]}" <<'PY' || { echo "a key was not heard doing its job"; exit 1; }
import array, math, sys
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

# Loudness in 5 ms blocks; a burst is a run of loud blocks, runs closer than
# 40 ms merged, its ends refined to the sample.
LOUD, QUIET, B = monitor.LOUD, monitor.QUIET, monitor.BLOCK
env = monitor.envelope(x)
bursts = monitor.sounds(x, env)
def after(t):
    return next((b for b in bursts if b[0] >= t), None)
def before(t):
    return next((b for b in reversed(bursts) if b[0] < t), None)
def between(a, b):
    return [u for u in bursts if a <= u[0] and u[1] < b]
def silent(a, b):
    return all(env[i] < QUIET for i in range(a // B, b // B))

def freq(a, b):
    return monitor.freq(x, a, b)
def tone(k):
    return 400 * 2 ** (k / 24)
# Which burst a pitch belongs to (within 1 %), 'low' for album 2, else None.
def index(f):
    if f is None:
        return None
    if abs(f / 250 - 1) < 0.01:
        return 'low'
    k = round(24 * math.log2(f / 400))
    return k if 0 <= k < 32 and abs(f / tone(k) - 1) < 0.01 else None
def burst_index(b):
    edge = min(s(0.03), (b[1] - b[0]) // 4)
    return index(freq(b[0] + edge, min(b[1] - edge, b[0] + s(0.45))))

# A dropout (the machine too busy to feed the sound in time) delays what
# follows: a burst's length is what sounded, its silent stretches of 2 ms or
# more left out, and a burst that a dropout split in two is one.
def zeros(a, b):
    return monitor.dropped(x, a, b)
def dropouts(b):
    return zeros(b[0], b[1])
def sounded(b):
    return sec(b[1] - b[0] - dropouts(b))
# (Split: the same pitch on both sides of a short gap, and no longer than
# the longest burst together: a burst heard again after a sentence step is
# longer.) Fragments under 50 ms tell nothing and are left out.
merged = []
for b in bursts:
    if merged and b[0] - merged[-1][1] < s(0.3):
        u = merged[-1]
        left, right = index(freq(u[1] - s(0.04), u[1])), index(freq(b[0], b[0] + s(0.04)))
        if isinstance(left, int) and left == right and sounded(u) + sounded(b) <= 0.97:
            merged[-1] = (u[0], b[1])
            continue
    merged.append(b)
bursts = [b for b in merged if sounded(b) >= 0.05]
# The pitch heard in 30 ms windows from a to b: (time, burst index or None).
def track(a, b):
    out = []
    for t in range(a, b - s(0.03), s(0.03)):
        if all(env[i] > LOUD for i in range(t // B, (t + s(0.03)) // B + 1)):
            out.append((t, index(freq(t, t + s(0.03)))))
        elif silent(t, t + s(0.03)):
            out.append((t, 'silence'))
    return out
def heard(k, a, b):
    return next((t for t, i in track(a, b) if i == k), None)

checks = []
def check(name, ok, detail):
    checks.append(ok)
    print(f"{name}: {detail} {'ok' if ok else 'FAIL'}")
def near(value, want, tolerance):
    return value is not None and abs(value - want) <= tolerance

# Speed: burst lengths scale by 1/speed, pitches stay; the bursts from the
# click to the return to normal speed count up one by one.
def lengths(a, b, speed, name):
    got = between(a, b)
    want = 0.65 / speed
    ls = [sounded(b) for b in got]
    fs = [freq(st + s(0.05), e - s(0.05)) for st, e in got]
    ok = len(got) >= 1 and all(abs(v / want - 1) <= 0.03 for v in ls)
    ok = ok and all(f is not None and index(f) is not None for f in fs)
    check(name, ok, f"{len(got)} bursts of {', '.join(f'{v:.3f}' for v in ls)} s "
          f"(want {want:.3f}), at {', '.join(f'{f:.1f}' if f else '-' for f in fs)} Hz")
    return got
first = after(T('click'))
check("click on the first title", first is not None and sec(first[0] - T('click')) < 1.5
      and burst_index(first) == 0,
      f"first burst {sec(first[0] - T('click')):.2f} s after, index {burst_index(first)}"
      if first else "nothing heard")
# Lengths from the second burst on: the first one starts a new stream at the
# sound server, and its monitor loses the first 15 to 20 ms of any new
# stream (paplay's too: 0.481 to 0.496 s heard of a 0.5 s tone).
lengths(first[1] if first else T('click'), T('slower'), 1.0, "normal speed")
lengths(T('slower') + s(0.6), T('normal'), 0.7, "- three times: 70 %")
run = [burst_index(b) for b in bursts if T('click') <= b[0] < T('normal')]
check("70 %: the pitch kept", None not in run and run == list(range(run[0], run[0] + len(run))),
      f"bursts {run}")
lengths(T('normal') + s(0.6), T('faster'), 1.0, "= back to 100 %")
lengths(T('faster') + s(0.6), T('normal2'), 1.1, "+ to 110 %")

# The burst a key fell in: the last one begun before the key, or what
# sounded after it and before the key, however short. A key pressed right at
# an onset cuts that burst after a few tens of milliseconds (what the sound
# path held at the key), too short to count as a burst above, but it is the
# burst the station was playing.
raw_bursts = monitor.sounds(x, env)
def keyed(t):
    b = before(t)
    cut = next((u for u in reversed(raw_bursts) if u[0] < t), None)
    return cut if cut and (b is None or cut[0] > b[1]) else b

# Sentence steps: the burst wanted starts within 0.6 s, and for the next
# one at least 0.3 s before it would have come by itself.
def step(name, delta):
    b0, b1 = keyed(T(name)), after(T(name))
    i0, i1 = (burst_index(b0), burst_index(b1)) if b0 and b1 else (None, None)
    if not isinstance(i0, int) or b1 is None:
        return check(name, False, f"nothing heard ({i0}, {i1})")
    early = sec(b0[0] - b1[0]) + 1.25
    ok = sec(b1[0] - T(name)) <= 0.6 and i1 == i0 + delta and (delta != 1 or early >= 0.3)
    check(name, ok, f"key {sec(T(name) - b0[0]):.2f} s into burst {i0}, burst {i1} "
          f"{sec(b1[0] - T(name)):.2f} s after (want {i0 + delta})"
          + (f", {early:.2f} s before its time" if delta == 1 else ""))
step("next", 1)
step("replay", 0)
step("previous", -1)
step("page_next", 1)

# Seeks: pressed within a burst's tone. 5 s is four bursts: the tone goes on
# as that of the burst four on, and ends as the burst's own would have: what
# sounded from its onset to the next silence (dropouts left out) is 0.65 s,
# plus what the sound path already held at the key (a few tens of ms).
def silence_from(t):
    run = 0
    for i in range(t, min(len(x), t + s(2))):
        run = run + 1 if -30 < x[i] < 30 else 0
        if run >= s(0.3):
            return i - run + 1
    return None
def seek(name, delta):
    b0 = before(T(name))
    i0 = index(freq(b0[0] + s(0.02), min(b0[1], T(name)))) if b0 else None
    end = silence_from(T(name))
    if not isinstance(i0, int) or end is None:
        return check(name, False, f"no tone before the key ({i0}) or no silence after it")
    # The pitch of the tone's last part (a median: dropouts do not count).
    mid = index(freq(max(T(name) + s(0.15), end - s(0.15)), end - s(0.005)))
    b1 = after(end)
    # Its first 70 ms: the next key may come 0.1 s into it.
    i1 = index(freq(b1[0] + s(0.005), b1[0] + s(0.07))) if b1 else None
    length = sec(end - b0[0] - zeros(b0[0], end))
    ok = mid == i0 + delta and -0.05 <= length - 0.65 <= 0.1 and i1 == i0 + delta + 1
    parts = [f"burst {i0}",
             f"the tone ending as burst {mid} (want {i0 + delta})",
             f"the tone sounded {length:.3f} s in all (want 0.65)",
             f"then burst {i1} (want {i0 + delta + 1})"]
    check(name, ok, ", ".join(parts))
seek("ahead", 4)
seek("back", -4)
seek("page_ahead", 4)

# Volume: from 80 to 60 (the level's cube: 0.42 of the amplitude), back to 80.
def rms(bs):
    total = n = 0
    for a, b in bs:
        for v in x[a + s(0.1):b - s(0.1)]:
            total += v * v
            n += 1
    return math.sqrt(total / n) if n else 0
ref = rms([b for b in bursts if b[1] < T('vdown')][-1:])
down = rms(between(T('vdown') + s(0.3), T('vup')))
up = rms(between(T('vup') + s(0.3), T('repeat_on')))
check("Ctrl+Down four times", ref > 0 and 0.3 <= down / ref <= 0.6,
      f"level {down:.0f} against {ref:.0f}: {down / ref if ref else 0:.2f} (want 0.42)")
check("Ctrl+Up four times", ref > 0 and abs(up / ref - 1) <= 0.1,
      f"level {up:.0f} against {ref:.0f}: {up / ref if ref else 0:.2f}")

# Pause after each sentence: the burst's sentence is 1.25 s, so the pause is
# 1.875 s: 0.6 + 1.875 s of silence after the burst, then the next one.
b0, b1 = before(T('repeat_on')), after(T('repeat_on'))
gap = sec(b1[0] - b0[1]) if b0 and b1 else 0
i0, i1 = (burst_index(b0), burst_index(b1)) if b0 and b1 else (None, None)
check("a: pause after each sentence", gap >= 1.5 and 2.3 <= gap <= 3.0
      and isinstance(i0, int) and i1 == i0 + 1,
      f"{gap:.2f} s of silence after burst {i0} (want 2.48), then burst {i1}")
b0, b1 = before(T('repeat_off')), after(T('repeat_off'))
gap = sec(b1[0] - b0[1]) if b0 and b1 else 0
check("a again: no pause", near(gap, 0.6, 0.1), f"{gap:.2f} s of silence (want 0.6)")

# A-B loop: A early in a burst, B 1 s later. Until the third press the same
# stretch comes back: at most two bursts heard, coming back every B - A
# (from the moment the player reports B, within 60 ms, and what dropouts
# add); after it, playback goes on past them.
seen = [(t, i) for t, i in track(T('loop_b') + s(0.3), T('loop_off')) if i is not None]
entries = [(t, i) for (_, a), (t, i) in zip(seen, seen[1:]) if i != a and i != 'silence']
tones = sorted({i for _, i in seen if i != 'silence'}, key=str)
spans = {}
for k in tones:
    times = [t for t, i in entries if i == k]
    spans[k] = [round(sec(b - a), 2) for a, b in zip(times, times[1:])]
length = sec(T('loop_b') - T('loop_a'))
ok = (1 <= len(tones) <= 2 and all(isinstance(k, int) for k in tones) and
      max(tones) - min(tones) <= 1 and any(spans[k] for k in tones) and
      all(-0.2 <= v - length <= 0.4 for k in tones for v in spans[k]))
check("l, l: loop", ok, f"bursts {tones} heard, coming back after {spans} s (B - A {length:.2f} s)")
last = max(k for k in tones if isinstance(k, int)) if ok else -100
later = heard(last + 1, T('loop_off'), T('down'))
check("l: loop cleared", later is not None,
      f"burst {last + 1} heard {sec(later - T('loop_off')):.2f} s after" if later
      else f"no burst {last + 1}")

# Albums.
def albums(prefix):
    low = heard('low', T(prefix + 'down'), T(prefix + 'up'))
    check(prefix + "Down: album 2", low is not None and sec(low - T(prefix + 'down')) <= 1.0,
          f"250 Hz {sec(low - T(prefix + 'down')):.2f} s after" if low else "no 250 Hz")
    one = heard(0, T(prefix + 'up'), T(prefix + 'enter'))
    check(prefix + "Up: album 1", one is not None and sec(one - T(prefix + 'up')) <= 1.0,
          f"burst 0 {sec(one - T(prefix + 'up')):.2f} s after" if one else "no burst 0")
    was = [i for _, i in track(T(prefix + 'enter') - s(0.3), T(prefix + 'enter'))]
    again = heard(0, T(prefix + 'enter'), T(prefix + 'enter') + s(0.8))
    check(prefix + "Enter: album 1 from its start", again is not None and 0 not in was
          and sec(again - T(prefix + 'enter')) <= 0.5,
          f"heard {sorted(set(map(str, was)))} before, burst 0 {sec(again - T(prefix + 'enter')):.2f} s after"
          if again else "no burst 0")
albums("")
albums("page_")

# Space in the page: silence, then the same burst goes on.
b0 = before(T('page_pause'))
i0 = burst_index(b0)
quiet = silent(T('page_pause') + s(0.45), T('page_resume'))
back = heard(i0, T('page_resume'), T('page_resume') + s(0.5))
check("page: Space, Space", quiet and back is not None,
      f"silent {quiet}, burst {i0} again {sec(back - T('page_resume')):.2f} s after" if back
      else f"silent {quiet}, burst {i0} not heard again")
check("page: s", silent(T('page_stop') + s(0.45), T('end')), "silence after stop")
gaps = [g for g in (dropouts(b) for b in bursts) if g]
print(f"dropouts within bursts: {len(gaps)}, {sec(sum(gaps)) * 1000:.0f} ms in all (left out of the lengths)")
sys.exit(0 if all(checks) else 1)
PY
