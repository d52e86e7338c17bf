#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# No dropout under load, on a pupil's account: the station plays a tone into a
# PulseAudio null sink while busy loops at normal priority keep every core
# busy. The sink is recorded; any stretch of silence inside the tone longer
# than 2 ms is a gap. Prints the gaps and the longest.
#
# The station and the loops run as an ordinary account (as root, the system
# user vellacor-pupil, made here if missing): no real-time priority, no nice
# below 0, as in a classroom. The station is either the program itself,
# started in the content folder and clicked on its first title, or
# held_station, which clicks itself and holds its UI thread five times.
# Usage: dropouts.sh <vellacor|held_station> <work folder> [seconds [loops]]
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
. "$(dirname "$0")/headless.sh"
on_two_cores "$0" "$@"
program=$(realpath "$1") work=$2 seconds=${3:-40} loops=${4:-16}
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

# What the pupil's account runs and writes lies in a folder of its own under
# /tmp: the build folder may sit where that account cannot go.
pupil=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  pupil=vellacor-pupil
  id -u "$pupil" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$pupil"
fi
share=$(mktemp -d /tmp/vellacor-dropouts.XXXXXX)
chmod 755 "$share"
mkdir -p "$share/content/01 Tone" "$share/home" "$share/run/pulse"
cp "$program" "$share/"
station="$share/$(basename "$program")"

sox -n -r 44100 -c 2 "$work/tone.wav" synth $((seconds + 5)) sine 440 vol 0.5
lame --quiet -b 128 "$work/tone.wav" "$share/content/01 Tone/Tone.mp3"
printf '[Titres]\r\nprincipal=Tenue\r\n' >"$share/content/lurn.ini"

rec='' app='' hogs=()
cleanup() {
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null || true
  for h in "${hogs[@]}"; do kill "$h" 2>/dev/null || true; done
  pkill -u "$pupil" -f 'while :; do :; done' 2>/dev/null || true
  [ -n "$rec" ] && kill "$rec" 2>/dev/null || true
  stop_headless
  rm -rf "$share"
}
trap cleanup EXIT
HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export HOME XDG_RUNTIME_DIR
# The server's folder lies in the shared one too, so that its socket is
# reachable without opening any folder above it.
start_pulse "$share/pulse" $((seconds + 90))
start_xvfb "$work" $((seconds + 90))
raw="$work/heard.raw"
start_capture "$raw" 20

# The pupil's session: its own home and runtime folder, the sound server where
# a session has it, the screen; nothing else.
socket=${PULSE_SERVER#unix:}
ln -s "$socket" "$share/run/pulse/native"
chmod 700 "$share/run"
if [ "$pupil" != "$(id -un)" ]; then
  chown -R "$pupil:" "$share/home" "$share/run"
  # The server's socket, reachable through its own folders (anyone may connect).
  chmod o+x "$share/pulse" "$(dirname "$socket")"
  as_pupil=(runuser -u "$pupil" --)
else
  as_pupil=()
fi
session=(env -i HOME="$share/home" USER="$pupil" LOGNAME="$pupil" PATH=/usr/bin:/bin
  LANG=C.UTF-8 DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$share/run" MESA_SHADER_CACHE_DISABLE=true)
"${as_pupil[@]}" "${session[@]}" pactl info >/dev/null ||
  { echo "the pupil's account cannot reach the sound server"; exit 1; }
# Chromium's sandbox needs user namespaces; where a container forbids them,
# the page view could not start at all.
if ! "${as_pupil[@]}" unshare --user true 2>/dev/null; then
  session+=(QTWEBENGINE_DISABLE_SANDBOX=1)
  echo "no user namespaces here: the page view runs without its sandbox"
fi

for _ in $(seq "$loops"); do
  "${as_pupil[@]}" bash -c 'while :; do :; done' &
  hogs+=($!)
done
echo "$loops busy loops and the station run as $pupil (nice $(ps -o ni= -p "${hogs[0]}" | tr -d ' '))"

# check_pupil: what a pupil gets, once the station plays: the station under
# the pupil's account, at nice 0 or above, with no real-time thread.
check_pupil() {
  local pid classes nice
  pid=$(pgrep -n -u "$pupil" -x "$(basename "$station" | cut -c1-15)" || true)
  [ -n "$pid" ] || { echo "the station does not run as $pupil"; exit 1; }
  classes=$(ps -L -o cls= -p "$pid" | sort -u | xargs) nice=$(ps -o ni= -p "$pid" | xargs)
  echo "the station runs as $(ps -o user= -p "$pid"), nice $nice, threads $classes"
  [ "$nice" -ge 0 ] && [[ " $classes " != *" RR "* && " $classes " != *" FF "* ]] ||
    { echo "the station runs with a priority a pupil's account does not get"; exit 1; }
}

held=false
[[ $(basename "$program") == held_station* ]] && held=true
if $held; then
  (cd "$share/content" && exec timeout $((seconds + 60)) "${as_pupil[@]}" "${session[@]}" \
    "$station" "$seconds") >"$work/station.log" 2>&1 &
  app=$!
  sleep 5
  check_pupil
else
  (cd "$share/content" && exec timeout $((seconds + 60)) "${as_pupil[@]}" "${session[@]}" \
    "$station") >"$work/station.log" 2>&1 &
  app=$!
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name . >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 2
  xdotool mousemove 100 180 click 1
  echo "title clicked"
  check_pupil
  sleep "$seconds"
  xdotool mousemove 987 73 click 1 # the quit button
fi
wait "$app" && status=0 || status=$?
app=
for h in "${hogs[@]}"; do kill "$h" 2>/dev/null || true; done
hogs=()
sleep 0.5
kill "$rec"
wait "$rec" 2>/dev/null || true
rec=
grep -E '^vellacor : son' "$work/station.log" || true
grep -v '^\[' "$work/station.log" | grep -E 'clicked|held' || true
[ "$status" -eq 0 ] || { echo "the station ended with status $status"; cat "$work/station.log"; exit 1; }
grep -q '^vellacor : son par PulseAudio' "$work/station.log" ||
  { echo "the station did not play through the sound server's own output"; exit 1; }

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
longest, run, gaps, at, total = 0, 0, 0, 0, 0
for i in range(start, end + 1):
    if abs(left[i]) < quiet:
        run += 1
    else:
        if run > rate * 2 // 1000:
            gaps += 1
            total += run
        if run > longest:
            longest, at = run, i - run
        run = 0
print(f"tone heard for {heard:.1f} s (want {seconds - 1} s or more); "
      f"gaps over 2 ms: {gaps}, {total * 1000 / rate:.0f} ms in all; "
      f"longest gap {longest * 1000 / rate:.1f} ms at {(at - start) / rate:.2f} s")
sys.exit(0 if gaps == 0 and heard >= seconds - 1 else 1)
PY
