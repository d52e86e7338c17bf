#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end check of the audio component when the sound server goes away
# during playback and comes back: a 20 s 440 Hz tone plays through SDL2 into a
# PulseAudio null sink; 2 s into it the server is stopped (SIGTERM) or killed
# (SIGKILL); once the driver has seen the output lost, the server is started
# again on the same socket, the driver presses Play until it plays again, and
# the restarted server's capture must hold the tone (zero crossings, 1 %, for
# at least a second).
# Usage: e2e_pulse_restart.sh <audio_play_restart> [TERM|KILL]
set -u
driver=$1
signal=${2:-TERM}

tmp=$(mktemp -d)
pa_pid=
rec=
drv_pid=
stop_pulse() {
    [ -n "$pa_pid" ] || return 0
    # The server runs under `timeout`; signal the server itself.
    local server
    server=$(cat "/proc/$pa_pid/task/$pa_pid/children" 2>/dev/null)
    [ -n "$server" ] && kill -"$1" "$server" 2>/dev/null
    kill "$pa_pid" 2>/dev/null
    wait "$pa_pid" 2>/dev/null
    pa_pid=
}
stop_recording() {
    [ -n "$rec" ] || return 0
    kill "$rec" 2>/dev/null
    wait "$rec" 2>/dev/null
    rec=
}
cleanup() {
    [ -n "$drv_pid" ] && kill "$drv_pid" 2>/dev/null
    stop_recording
    stop_pulse TERM
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- driver"; cat "$tmp/driver.log" 2>/dev/null
    echo "--- server"; cat "$tmp"/pulse*.log 2>/dev/null
    exit 1
}

export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
socket="$XDG_RUNTIME_DIR/pulse-native"
export PULSE_SERVER="unix:$socket"

. "$(dirname "$0")/../e2e/headless.sh"

# Starts the server with a null sink on the fixed socket (it is started again
# on the same one) and records its monitor into $1.
start_server() {
    timeout 100 pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --disable-shm=yes \
        --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
        --load="module-null-sink sink_name=capture rate=44100 channels=2" \
        >>"$tmp/pulse-$2.log" 2>&1 &
    pa_pid=$!
    for _ in $(seq 50); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    pactl info >/dev/null 2>&1 || fail "PulseAudio did not start"
    pactl set-default-sink capture
    start_capture "$1" 20 || fail "the recorder got no data"
}

# Waits up to $2 tenths of a second for the line $1 in the driver's log.
wait_line() {
    for _ in $(seq "$2"); do
        grep -qx "$1" "$tmp/driver.log" && return 0
        kill -0 "$drv_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

sox -n -r 44100 -c 2 -b 16 "$tmp/tone.wav" synth 20 sine 440 vol 0.5 || fail "sox"
lame --quiet -b 128 "$tmp/tone.wav" "$tmp/tone.mp3" || fail "lame"

start_server "$tmp/before.raw" first
SDL_AUDIODRIVER=pulseaudio timeout 60 "$driver" "$tmp/tone.mp3" 2>"$tmp/driver.log" &
drv_pid=$!

wait_line playing 100 || fail "the driver did not start playing"
sleep 2
echo "stopping the server with SIG$signal"
stop_pulse "$signal"
wait "$rec" 2>/dev/null # the recorder ends with its server
rec=
wait_line lost 100 || fail "the driver did not report the output lost"
sleep 1
echo "starting the server again"
start_server "$tmp/after.raw" second
wait_line recovered 150 || fail "the driver did not play again"

wait "$drv_pid"
status=$?
drv_pid=
sleep 2 # what the server still holds reaches the recorder
stop_recording
cat "$tmp/driver.log"
[ "$status" -eq 0 ] || fail "the driver exited with $status"

python3 - "$tmp/before.raw" "$tmp/after.raw" <<'PY'
import array, statistics, sys
rate = 44100
ok = True
for name in sys.argv[1:]:
    data = array.array('h')
    with open(name, 'rb') as f:
        data.frombytes(f.read())
    left = data[0::2]
    label = "before the stop" if "before" in name else "after the restart"
    # Upward zero crossings, placed between samples; a cycle counts when it is loud.
    # The median period ignores the odd cycle cut by a dropout on a loaded machine.
    ups = [i + left[i] / (left[i] - left[i + 1])
           for i in range(len(left) - 1) if left[i] < 0 <= left[i + 1]]
    periods = [b - a for a, b in zip(ups, ups[1:])
               if max(abs(v) for v in left[int(a):int(b) + 1]) > 1000]
    if not periods:
        print(f"FAIL: {label}: silence captured"); ok = False; continue
    freq = rate / statistics.median(periods)
    heard = sum(p for p in periods if abs(p - rate / 440) < 0.02 * rate / 440) / rate
    breaks = sum(1 for p in periods if p > 1.5 * rate / 440)
    good = heard >= 1 and abs(freq - 440) <= 4.4
    print(f"{label}: {heard:.2f} s of tone at {freq:.2f} Hz, {breaks} breaks: "
          f"{'ok' if good else 'WRONG'}")
    ok = ok and good
print("PASS" if ok else "FAIL")
sys.exit(0 if ok else 1)
PY
