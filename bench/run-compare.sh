#!/usr/bin/env bash
# The station side by side with command-line players, in one run on this
# machine, under Xvfb (1024x768) with a PulseAudio null sink whose monitor is
# recorded to hear the first sound:
#  - the station, on a content folder of the demo pages and one album holding
#    a 5-minute MP3: start to the window shown, start to the home page
#    painted, click on the title to the first sound, CPU while playing, memory
#    of its whole process tree (program and page renderers) while playing;
#  - `mpg123 -o pulse FILE` and `ffplay -nodisp -autoexit FILE` on the same
#    file: start to the first sound, CPU while playing, memory.
# CPU: user + system time of the process tree over 20 s of playing, in % of
# one core. Memory: sum of the proportional set sizes (PSS) of the tree.
# Usage: run-compare.sh <vellacor> <bench_startup> [data dir]
set -euo pipefail
program=$(realpath "$1") startup=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
dir=${3:-"$here/../build/bench-data"}
threshold=1000 cpu_seconds=20

for tool in Xvfb xdotool pulseaudio pactl parecord sox lame mpg123 ffplay python3; do
  command -v "$tool" >/dev/null && continue
  echo "$tool is missing."
  [ "$tool" = ffplay ] && echo "It comes with ffmpeg: apt-get install ffmpeg"
  [ "$tool" != ffplay ] && echo "tools/install-deps.sh test installs it."
  exit 1
done

# The content: the demo's pages and one album, made once.
content="$dir/compare/content" mp3="$dir/compare/content/01 Long/Long Listening.mp3"
if [ ! -s "$mp3" ]; then
  rm -rf "$content"
  mkdir -p "$content/01 Long"
  cp -r "$here/../demo/_images" "$here/../demo/"*.htm "$here/../demo/fond.bmp" \
    "$here/../demo/lurn.ini" "$content/"
  cp "$here/../demo/01 Greetings/index.htm" "$content/01 Long/"
  # Left: pink noise; right: a tone whose pitch wanders; both from the first sample.
  sox -R -V1 -n -r 44100 -c 2 -b 16 -t wav - synth 300 pinknoise sine 220-880 gain -10 |
    lame --quiet -V 4 - "$mp3.part"
  mv "$mp3.part" "$mp3"
fi

work="$dir/compare/run"
rm -rf "$work"
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export MESA_SHADER_CACHE_DISABLE=true QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export SDL_AUDIODRIVER=pulseaudio
unset QT_QPA_PLATFORM

. "$(dirname "$0")/../tests/e2e/headless.sh"
pulse_pid='' xvfb_pid='' rec='' app='' player=''
cleanup() {
  for p in $player $app $rec; do kill "$p" 2>/dev/null || true; done
  stop_headless
}
trap cleanup EXIT

start_pulse "$work/pulse" 900
start_xvfb "$work" 900

# The monitor is recorded only around the first sound: recording in 2 ms steps
# makes the sink work in 2 ms steps too (first sound within a few ms), which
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

# value <file> <name>: the figure a helper printed as "name value".
value() { sed -n "s/^$2 //p" "$1" 2>/dev/null | tail -n 1; }
# await <seconds> <file> <name>: until the helper has printed it, or "timeout".
await() {
  for _ in $(seq $(( $1 * 10 ))); do
    [ -n "$(value "$2" "$3")" ] || grep -q '^timeout\|^ended' "$2" && break
    sleep 0.1
  done
  [ -n "$(value "$2" "$3")" ]
}
# measure <name>: the player's CPU and memory while it plays, then stops it.
measure() {
  sleep 2
  python3 "$here/compare.py" usage "$player" "$cpu_seconds" >"$work/$1.usage"
}

declare -A shown painted first cpu pss

# The station: started, then a click on the album's title.
"$startup" "$program" "$content" 320 100 640 630 60 >"$work/station.out" 2>"$work/station.log" &
app=$!
await 70 "$work/station.out" painted_ms || { echo "the station did not paint its home page"; exit 1; }
player=$(value "$work/station.out" pid)
shown[station]=$(value "$work/station.out" window_shown_ms)
painted[station]=$(value "$work/station.out" painted_ms)
sleep 3
xdotool mousemove 100 180
record
python3 "$here/compare.py" first-sound "$raw" "$threshold" 15 -- xdotool click 1 \
  >"$work/station.sound"
stop_recording
first[station]=$(value "$work/station.sound" first_sound_ms)
measure station
xdotool mousemove 987 73 click 1
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app='' player=''
cpu[station]=$(value "$work/station.usage" cpu_percent)
pss[station]=$(value "$work/station.usage" pss_mib)

# The command-line players on the same file.
run_player() {
  local name=$1
  shift
  sleep 1
  record
  python3 "$here/compare.py" first-sound "$raw" "$threshold" 15 -- "$@" >"$work/$name.out" \
    2>"$work/$name.log" &
  app=$!
  await 20 "$work/$name.out" first_sound_ms || { echo "$name: no sound"; exit 1; }
  stop_recording
  player=$(value "$work/$name.out" pid)
  first[$name]=$(value "$work/$name.out" first_sound_ms)
  measure "$name"
  kill "$player" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app='' player=''
  cpu[$name]=$(value "$work/$name.usage" cpu_percent)
  pss[$name]=$(value "$work/$name.usage" pss_mib)
}
run_player mpg123 mpg123 -o pulse "$mp3"
run_player ffplay ffplay -nodisp -autoexit "$mp3"

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
  "$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo) RAM," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| | start to window shown (ms) | start to home page painted (ms) | to first sound (ms) |" \
  "CPU while playing (% of one core) | memory while playing, PSS (MiB) |"
echo "|---|---:|---:|---:|---:|---:|"
for name in station mpg123 ffplay; do
  echo "| $name | ${shown[$name]:--} | ${painted[$name]:--} | ${first[$name]:--} |" \
    "${cpu[$name]:--} | ${pss[$name]:--} |"
done
echo
echo "To first sound: the station from the click on the album's title, the players from their start."
echo
echo "The station's processes while playing:"
sed -n 's/^process /  /p' "$work/station.usage"
