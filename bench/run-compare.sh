#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The station side by side with command-line players, in the default
# environment, as users start them, in one run on this machine: under Xvfb
# (1024x768x24; OpenGL is Mesa's software renderer) with a PulseAudio null
# sink whose monitor is recorded to hear the sound.
#  - The station: the real program, started in the content folder (the demo's
#    pages and one album holding a 30 s MP3) with a user's environment and
#    nothing else, clicked with xdotool: start to window shown and to home page
#    painted, CPU idle, first sound after the press on the title, CPU and
#    memory while playing, resume after a 1 s pause, the title again right
#    after stop (sound device open) and after 10 s stopped (device closed).
#  - `mpg123 -o pulse`, `ffplay -nodisp -autoexit` and `mpv --no-video
#    --ao=pulse` on the same file: start to first sound, CPU and memory while
#    playing.
# Three rounds, each running every program once, in a rotating order; the
# summary gives the median and the range. CPU: user + system time of the
# process tree, in % of one core. Memory: sum of the proportional set sizes
# (PSS) of the tree. About 8 minutes.
# Usage: run-compare.sh <vellacor> <bench_startup> [data dir] [sound seconds]
# (sound seconds: 30, or 300 for the 5-minute sound of earlier reports).
set -euo pipefail
program=$(realpath "$1") startup=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mkdir -p "${3:-"$here/../build/bench-data"}" && cd "${3:-"$here/../build/bench-data"}" && pwd)
seconds=${4:-30}
rounds=3 threshold=1000 cpu_seconds=20 idle_seconds=10
programs=(station mpg123 ffplay mpv)

missing=()
for tool in Xvfb xdpyinfo xdotool pulseaudio pactl parecord sox lame mpg123 python3; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] || { echo "missing: ${missing[*]}; tools/install-deps.sh test installs them."; exit 1; }
# Only this benchmark uses these two, so the project's scripts leave them out.
packages=()
command -v ffplay >/dev/null || packages+=(ffmpeg)
command -v mpv >/dev/null || packages+=(mpv)
[ ${#packages[@]} -eq 0 ] || { echo "missing: ${packages[*]}; apt-get install -y ${packages[*]}"; exit 1; }

# shellcheck source=station.sh
. "$here/station.sh"
# The content, made once for each length.
content="$dir/compare/content-${seconds}s"
bench_content "$content" "$seconds"

work="$dir/compare/run"
rm -rf "$work"
mkdir -p "$work"
results="$work/results.txt"

# shellcheck source=../tests/e2e/headless.sh
. "$here/../tests/e2e/headless.sh"
pulse_pid='' xvfb_pid='' rec='' app='' tree_pids=''
cleanup() {
  for p in $app $tree_pids $rec; do kill "$p" 2>/dev/null || true; done
  stop_headless
}
trap cleanup EXIT
start_pulse "$work/pulse" 1500
start_xvfb "$work" 1500

bench_session "$work" "$content"

# The monitor is recorded only around a sound awaited: recording in 2 ms steps
# makes the sink work in 2 ms steps too (sound dated within a few ms), which
# would weigh on the CPU figures.
raw="$work/heard.raw"
record() {
  start_capture "$raw" 2
  sleep 0.5
}
stop_recording() {
  kill "$rec"
  wait "$rec" 2>/dev/null || true
  rec=
}

# await <seconds> <file> <name>: until the helper has printed it, or "timeout".
await() {
  for _ in $(seq $(($1 * 5))); do
    [ -n "$(value "$2" "$3")" ] || grep -q '^timeout' "$2" && break
    sleep 0.2
  done
  [ -n "$(value "$2" "$3")" ]
}
# note <round> <program> <figure> <file> <name>: keeps a figure for the summary.
note() { echo "$1 $2 $3 $(value "$4" "$5")" >>"$results"; }
usage() { python3 "$here/compare.py" usage "$1" "$2"; }
# gesture <xdotool command>: the sound after it, dated from the moment xdotool
# returned, once the X server has taken the event (xdotool's click would not
# do: it waits 100 ms after the release before it returns).
gesture() { python3 "$here/compare.py" gesture "$raw" "$threshold" 10 -- xdotool "$@"; }
click() { xdotool mousemove "$1" "$2" click 1; }

# press_title <round> <figure> <output>: the first sound after a press on the
# first title (the list acts on the press), recorded as <figure>.
press_title() {
  xdotool mousemove 100 180
  record
  gesture mousedown 1 >"$3" || { echo "round $1: the station played nothing ($2)"; cat "$work/station-$1.log"; exit 1; }
  xdotool mouseup 1
  stop_recording
  note "$1" station "$2" "$3" first_sound_ms
}
# streams: how many programs have a sound stream open on the server.
streams() { pactl list short sink-inputs | wc -l; }

station_round() {
  local r=$1 out="$work/station-$1"
  start_station "$out"
  tree_pids=$(pgrep -P "$app" || true)
  note "$r" station window_shown_ms "$out.start" window_shown_ms
  note "$r" station painted_ms "$out.start" painted_ms
  sleep 3
  usage "$app" "$idle_seconds" >"$out.idle"
  note "$r" station cpu_idle "$out.idle" cpu_percent
  note "$r" station pss_idle "$out.idle" pss_mib
  press_title "$r" first_sound_ms "$out.sound"
  sleep 2
  usage "$app" "$cpu_seconds" >"$out.playing"
  tree_pids=$(sed -n 's/^process \([0-9]*\) .*/\1/p' "$out.playing")
  note "$r" station cpu_playing "$out.playing" cpu_percent
  note "$r" station pss_playing "$out.playing" pss_mib
  # Pause, 1 s, play again. A button acts on the release.
  xdotool mousemove 236 154
  record
  xdotool mousedown 1 && xdotool mouseup 1
  sleep 1
  xdotool mousedown 1
  gesture mouseup 1 >"$out.resume" || echo "round $r: the station did not resume"
  stop_recording
  if [ "$(value "$out.resume" peak_before)" -gt "$threshold" ] 2>/dev/null; then
    echo "round $r: still sound 1 s after the pause button; resume not counted"
  else
    note "$r" station resume_ms "$out.resume" first_sound_ms
  fi
  # Stop, then the title again at once: the sound device is still open.
  click 260 154
  [ "$(streams)" -eq 1 ] || echo "round $r: no sound stream open after stop"
  press_title "$r" again_open_ms "$out.again-open"
  # Stop, idle: the program closes the sound device after 5 s without sound.
  click 260 154
  sleep 1
  usage "$app" "$idle_seconds" >"$out.stopped"
  note "$r" station cpu_stopped "$out.stopped" cpu_percent
  [ "$(streams)" -eq 0 ] || echo "round $r: a sound stream is still open after ${idle_seconds} s stopped"
  press_title "$r" again_closed_ms "$out.again-closed"
  quit_station
}

# player_round <round> <name> <command...>: start to first sound, then CPU
# and memory while playing.
player_round() {
  local r=$1 name=$2 out="$work/$2-$1"
  shift 2
  record
  python3 "$here/compare.py" first-sound "$raw" "$threshold" 15 -- "${launch[@]}" "$@" \
    >"$out.sound" 2>"$out.log" &
  app=$!
  await 20 "$out.sound" first_sound_ms || { echo "$name: no sound"; cat "$out.log"; exit 1; }
  stop_recording
  note "$r" "$name" first_sound_ms "$out.sound" first_sound_ms
  local player
  player=$(value "$out.sound" pid)
  sleep 2
  usage "$player" "$cpu_seconds" >"$out.playing"
  note "$r" "$name" cpu_playing "$out.playing" cpu_percent
  note "$r" "$name" pss_playing "$out.playing" pss_mib
  kill "$player" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=''
}

run() {
  case $2 in
    station) station_round "$1" ;;
    mpg123) player_round "$1" mpg123 mpg123 -o pulse "$mp3" ;;
    ffplay) player_round "$1" ffplay ffplay -nodisp -autoexit "$mp3" ;;
    mpv) player_round "$1" mpv mpv --no-video --ao=pulse "$mp3" ;;
  esac
  sleep 1
}

# A start of each, not counted, as on a machine where they ran before: the
# libraries in the disk cache, the shader cache filled.
start_station "$work/warm-up"
tr '\0' '\n' <"/proc/$app/environ" | sort >"$work/station.environ"
sleep 2
quit_station
for command in "mpg123 -q -o pulse" "ffplay -nodisp -autoexit -loglevel quiet" "mpv --no-video --ao=pulse --really-quiet"; do
  # shellcheck disable=SC2086 # the command's words
  timeout 3 "${launch[@]}" $command "$mp3" </dev/null >/dev/null 2>&1 || true
done

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
: >"$results"
for r in $(seq "$rounds"); do
  for i in "${!programs[@]}"; do
    name=${programs[$(((i + r - 1) % ${#programs[@]}))]}
    echo "round $r: $name"
    run "$r" "$name"
  done
done

echo
echo "$(date -u '+%F %H:%M UTC'); $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
  "$(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo) RAM;" \
  "load average $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after."
echo "Sound: $seconds s MP3 (VBR, LAME -V 4, 44.1 kHz stereo); first sound = first sample above $threshold."
echo "Every program's environment: $(cut -d= -f1 "$work/station.environ" | xargs) (checked on the station's process)."
[ -z "$sandbox_note" ] || echo "$sandbox_note"
echo
python3 "$here/compare.py" table "$results" "${programs[@]}"
echo
echo "The station's processes while playing (round $rounds):"
sed -n 's/^process /  /p' "$work/station-$rounds.playing"
echo "Figures round by round: $results"
