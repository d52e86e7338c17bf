#!/usr/bin/env bash
# No dropout under load: the station plays a 60 s tone into a PulseAudio null
# sink while two busy loops at the station's own priority keep both cores
# (or every core) busy and its UI thread is held for 250 ms five times.
# The sink is recorded; any stretch of silence inside the tone longer than
# 2 ms is a gap. Prints the longest gap heard.
# Usage: dropouts.sh <held_station> <work folder> [seconds]
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
program=$(realpath "$1") work=$2 seconds=${3:-60}
rm -rf "$work"
mkdir -p "$work/content/01 Tone" "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export MESA_SHADER_CACHE_DISABLE=true QTWEBENGINE_DISABLE_SANDBOX=1
export SDL_AUDIODRIVER=pulseaudio QT_QPA_PLATFORM=xcb
unset QTWEBENGINE_CHROMIUM_FLAGS

sox -n -r 44100 -c 2 "$work/tone.wav" synth $((seconds + 5)) sine 440 vol 0.5
lame --quiet -b 128 "$work/tone.wav" "$work/content/01 Tone/Tone.mp3"
printf '[Titres]\r\nprincipal=Tenue\r\n' >"$work/content/lurn.ini"

. "$(dirname "$0")/headless.sh"
rec='' app='' hogs=()
cleanup() {
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null || true
  for h in "${hogs[@]}"; do kill "$h" 2>/dev/null || true; done
  [ -n "$rec" ] && kill "$rec" 2>/dev/null || true
  stop_headless
}
trap cleanup EXIT
start_pulse "$work/pulse" $((seconds + 60))
start_xvfb "$work" $((seconds + 60))
raw="$work/heard.raw"
start_capture "$raw" 20

for _ in $(seq "$(nproc)"); do
  bash -c 'while :; do :; done' &
  hogs+=($!)
done
(cd "$work/content" && exec timeout $((seconds + 30)) "$program" "$seconds") \
  >"$work/station.log" 2>&1 &
app=$!
wait "$app" && status=0 || status=$?
app=
for h in "${hogs[@]}"; do kill "$h" 2>/dev/null || true; done
hogs=()
sleep 0.5
kill "$rec"; wait "$rec" 2>/dev/null || true; rec=
grep -v '^\[' "$work/station.log" | grep -E 'clicked|held' || true
[ "$status" -eq 0 ] || { echo "the station ended with status $status"; cat "$work/station.log"; exit 1; }

python3 - "$raw" "$seconds" <<'PY'
import array, sys
data = array.array('h')
with open(sys.argv[1], 'rb') as f:
    data.frombytes(f.read())
left = data[0::2]
rate, seconds = 44100, int(sys.argv[2])
quiet = 1000  # a 0.5 sine is below this for about two samples per crossing
start = next((i for i, v in enumerate(left) if abs(v) >= quiet), None)
if start is None:
    print("nothing heard"); sys.exit(1)
end = len(left) - 1
while abs(left[end]) < quiet:
    end -= 1
heard = (end - start) / rate
longest, run, gaps, at = 0, 0, 0, 0
for i in range(start, end + 1):
    if abs(left[i]) < quiet:
        run += 1
    else:
        if run > rate * 2 // 1000:
            gaps += 1
        if run > longest:
            longest, at = run, i - run
        run = 0
print(f"tone heard for {heard:.1f} s (want {seconds - 1} s or more); "
      f"gaps over 2 ms: {gaps}; longest gap {longest * 1000 / rate:.1f} ms "
      f"at {(at - start) / rate:.2f} s")
sys.exit(0 if gaps == 0 and heard >= seconds - 1 else 1)
PY
