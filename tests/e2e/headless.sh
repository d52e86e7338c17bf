# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the end-to-end scripts and the benchmarks: a PulseAudio server
# whose default sink is a null sink named "capture", and an Xvfb screen.

# on_two_cores "$0" "$@": a school PC has two cores; on a machine with more,
# the calling script runs again confined to cores 0 and 1 (sound server,
# screen, programs and loads alike), as the goals are set. Call it first.
on_two_cores() {
  if [ "$(nproc)" -gt 2 ] && command -v taskset >/dev/null; then
    exec taskset -c 0,1 "$@"
  fi
}

# bench_account: the account that runs what a benchmark measures and its
# loads. As root, the system user vellacor-bench (made if missing), nice 0,
# no real-time, as a pupil's account; otherwise the current user. Sets
# as_user (the command prefix that runs as it, empty for the current user),
# user_home and runner (its name).
bench_account() {
  as_user=() runner=$(id -un) user_home=$HOME
  [ "$(id -u)" -eq 0 ] || return 0
  id -u vellacor-bench >/dev/null 2>&1 || useradd --system --create-home --shell /bin/bash vellacor-bench
  as_user=(setpriv --reuid=vellacor-bench --regid="$(id -g vellacor-bench)" --init-groups)
  user_home=$(getent passwd vellacor-bench | cut -d: -f6) runner=vellacor-bench
}

# start_loops <count> [command prefix...]: that many busy loops, each run by
# the prefix; their pids are added to the array loops.
start_loops() {
  local count=$1
  shift
  for _ in $(seq "$count"); do
    "$@" bash -c 'while :; do :; done' </dev/null &
    loops+=($!)
  done
}

# stop_loops: ends the loops of start_loops and waits for them.
stop_loops() {
  local p
  for p in "${loops[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${loops[@]}"; do wait "$p" 2>/dev/null || true; done
  loops=()
}

# start_pulse <folder> <seconds>: the server's home, runtime folder and socket
# under <folder>, no authentication; exports PULSE_SERVER, sets pulse_pid.
start_pulse() {
  local dir limit=$2
  dir=$(mkdir -p "$1" && cd "$1" && pwd) # PulseAudio wants absolute folders
  mkdir -p "$dir/home" "$dir/run"
  chmod 700 "$dir/run"
  local socket="$dir/run/pulse-native"
  export PULSE_SERVER="unix:$socket"
  HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" \
    timeout "$limit" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --disable-shm=yes --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
    --load="module-null-sink sink_name=capture rate=44100 channels=2" >"$dir/pulse.log" 2>&1 &
  pulse_pid=$!
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 || { echo "PulseAudio did not start"; cat "$dir/pulse.log"; return 1; }
  pactl set-default-sink capture
}

# start_xvfb <folder> <seconds>: a 1024x768x24 screen on a display Xvfb picks
# itself (no clash with another one); exports DISPLAY, sets xvfb_pid. The
# server never resets: by default it resets each time its last client leaves
# (the xdpyinfo below, the accessibility bus's launcher), and a program
# connecting at that moment is turned away ("could not connect to display").
start_xvfb() {
  local dir=$1 limit=$2
  mkdir -p "$dir"
  rm -f "$dir/display"
  timeout "$limit" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" \
    >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$dir/display")"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; return 1; }
}

# start_capture <file> <latency-msec>: records the null sink's monitor into
# <file> (s16le, 44.1 kHz, stereo) and returns once the recording runs: a new
# sink's monitor may deliver nothing for up to 2 s, and what is played before
# that is never captured. Sets rec.
start_capture() {
  rm -f "$1"
  parecord -d capture.monitor --latency-msec="$2" --raw --format=s16le --rate=44100 \
    --channels=2 "$1" &
  rec=$!
  for _ in $(seq 50); do [ -s "$1" ] && return 0; sleep 0.1; done
  echo "the recorder got no data"
  return 1
}

# start_session_bus <folder> <seconds>: a D-Bus session of our own, which
# starts the accessibility bus on demand (as a running screen reader leaves
# it); exports DBUS_SESSION_BUS_ADDRESS, sets bus_pid. stop_headless ends it.
start_session_bus() {
  local dir=$1 limit=$2
  mkdir -p "$dir"
  rm -f "$dir/bus"
  timeout "$limit" dbus-daemon --session --nofork --print-address=3 3>"$dir/bus" \
    >"$dir/bus.log" 2>&1 &
  bus_pid=$!
  for _ in $(seq 50); do [ -s "$dir/bus" ] && break; sleep 0.1; done
  [ -s "$dir/bus" ] || { echo "no session bus"; return 1; }
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$dir/bus")
  export DBUS_SESSION_BUS_ADDRESS
}

# stop_headless: ends the screen and the sound server and waits for them. An
# Xvfb still exiting removes its socket, which may by then belong to the next
# script's Xvfb on the same display number.
stop_headless() {
  local p status
  [ -z "${bus_pid:-}" ] || kill "$bus_pid" 2>/dev/null || true
  bus_pid=''
  for p in ${xvfb_pid:-} ${pulse_pid:-}; do
    kill "$p" 2>/dev/null || continue
    # How a server ends is not what the script checks; under set -e a
    # non-zero status here would otherwise become the script's own.
    wait "$p" 2>/dev/null && status=0 || status=$?
    [ "$status" -eq 0 ] || [ "$status" -eq 143 ] || echo "server $p ended with status $status" >&2
  done
  xvfb_pid='' pulse_pid=''
  return 0
}
