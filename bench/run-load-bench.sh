#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The station and three command-line players under CPU load, side by side in
# one run, each run by an ordinary account as a pupil would run it: no
# real-time priority, no nice change. As root the programs and the loads run
# as the system user vellacor-bench (made if missing); otherwise as the
# current user. Under Xvfb (1024x768x24) with a PulseAudio null sink whose
# monitor is recorded.
#  - The sound: a sine tone at 440 Hz, half scale, 44.1 kHz stereo, LAME
#    128 kbit/s, in the one album of a content folder holding the demo's pages.
#  - Loads: "loops", 16 busy loops at normal priority; "build", a build of the
#    project's last commit (release settings, -j 4, from a clean folder each
#    time), both run by the same account in the same session.
#  - Each round runs, under each load, every program once, the order rotating
#    by round: the load starts, 1 s later the program (the station: started,
#    its home page painted, its first title clicked; a player: its command),
#    which plays the whole tone; gaps over 2 ms inside the tone, the tone's
#    length heard, and the CPU of the program's process tree while playing.
#  - Gestures, idle and under the 16 loops: the station's first sound after
#    the press on the title, resume after a 1 s pause, the next sentence
#    (Ctrl+Right), a seek (the position slider's thumb dragged and released)
#    and quit (the quit button to the end of the process and of every process
#    it started), beside mpg123's first sound after its start.
# Usage: run-load-bench.sh <vellacor> <bench_startup> <work folder>
#          [seconds=40] [rounds=3] [loads="loops build"]
# Raw figures: <work folder>/load-results.txt.
set -euo pipefail
# shellcheck source=../tests/e2e/headless.sh
. "$(dirname "$0")/../tests/e2e/headless.sh"
on_two_cores "$0" "$@"
[ $# -ge 3 ] || {
  echo "usage: $0 <vellacor> <bench_startup> <work folder> [seconds=40] [rounds=3] [loads=\"loops build\"]" >&2
  exit 2
}
program=$(realpath "$1") startup=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mkdir -p "$3" && cd "$3" && pwd)
seconds=${4:-40} rounds=${5:-3}
read -ra loads <<<"${6:-loops build}"
[[ $seconds =~ ^[0-9]+$ && $seconds -ge 8 ]] || { echo "seconds: a whole number, 8 or more" >&2; exit 2; }
[[ $rounds =~ ^[0-9]+$ && $rounds -ge 1 ]] || { echo "rounds: a whole number, 1 or more" >&2; exit 2; }
for load in "${loads[@]}"; do
  case $load in loops | build) ;; *) echo "loads: \"loops\", \"build\" or both, not \"$load\"" >&2; exit 2 ;; esac
done
threshold=1000 loop_count=16 build_jobs=4
programs=(station mpg123 ffplay mpv)
bench_user=vellacor-bench

missing=()
for tool in Xvfb xdpyinfo xdotool import pulseaudio pactl parecord sox lame mpg123 python3 setpriv; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[[ " ${loads[*]} " != *" build "* ]] || for tool in cmake ninja git; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] || { echo "missing: ${missing[*]}; tools/install-deps.sh test installs them."; exit 1; }
# Only the benchmarks beside players use these two, so the project's scripts leave them out.
packages=()
command -v ffplay >/dev/null || packages+=(ffmpeg)
command -v mpv >/dev/null || packages+=(mpv)
[ ${#packages[@]} -eq 0 ] || { echo "missing: ${packages[*]}; apt-get install -y ${packages[*]}"; exit 2; }

umask 022
# The account the programs run as. setpriv keeps the session (the scheduler's
# autogroup) and the priority; the loads share both with the programs.
as_user=() session_user=''
if [ "$(id -u)" -eq 0 ]; then
  id -u "$bench_user" >/dev/null 2>&1 || useradd --system --create-home --shell /bin/bash "$bench_user"
  as_user=(setpriv --reuid="$bench_user" --regid="$(id -g "$bench_user")" --init-groups)
  runner=$bench_user session_user=$bench_user
else
  runner=$(id -un)
fi
"${as_user[@]}" test -x "$program" -a -x "$dir" ||
  { echo "$runner cannot reach $program or $dir: every folder above them needs o+x"; exit 1; }

# shellcheck source=station.sh
. "$here/station.sh"
# tone_content <folder> <seconds>: the demo's pages (the home page, which the
# start waits to see painted) and one album, "01 Tone", holding the tone; the
# settings name the home page and the title. Made once; sets `mp3`.
tone_content() {
  local content=$1 seconds=$2
  mp3="$content/01 Tone/Tone.mp3"
  [ -s "$mp3" ] && [ -s "$content/01 Tone/Tone.vtt" ] && return
  rm -rf "$content"
  mkdir -p "$content/01 Tone"
  cp -r "$here/../demo/_images" "$here/../demo/"*.htm "$here/../demo/fond.bmp" "$content/"
  cp "$here/../demo/01 Greetings/index.htm" "$content/01 Tone/"
  printf '[General]\r\npage_accueil=accueil.htm\r\n[Titres]\r\nprincipal=Tenue\r\n' >"$content/lurn.ini"
  sox -R -V1 -n -r 44100 -c 2 -b 16 -t wav - synth "$seconds" sine 440 vol 0.5 |
    lame --quiet -b 128 - "$mp3.part"
  mv "$mp3.part" "$mp3"
  # Its sentences, one every 3.7 s, so that a step to the next one jumps by
  # no whole number of the tone's periods (which could not be heard).
  python3 -c '
import sys
seconds = int(sys.argv[1])
stamp = lambda t: "%02d:%02d:%06.3f" % (t // 3600, t % 3600 // 60, t % 60)
print("WEBVTT\n")
k = 0
while k * 3.7 < seconds:
    print(f"{k + 1}\n{stamp(k * 3.7)} --> {stamp(min((k + 1) * 3.7, seconds))}\nPhrase {k + 1}.\n")
    k += 1' "$seconds" >"$content/01 Tone/Tone.vtt"
}
content="$dir/load/content-${seconds}s"
tone_content "$content" "$seconds"

work="$dir/load/run"
rm -rf "$work"
mkdir -p "$work"
results="$dir/load-results.txt"

pulse_pid='' xvfb_pid='' rec='' app='' tree_pids='' helper='' load_pids=() load_groups=()
cleanup() {
  stop_load
  for p in $helper $app $tree_pids $rec; do kill "$p" 2>/dev/null || true; done
  stop_headless
}
trap cleanup EXIT
# Every measure takes about the tone's length and a minute at most besides.
limit=$((rounds * (${#loads[@]} * 4 * (seconds + 60) + 2 * 180) + 900))
start_pulse "$work/pulse" "$limit"
start_xvfb "$work" "$limit"
# The server's socket, reachable through its folders (anyone may connect).
chmod 711 "$work/pulse/run"
bench_session "$work" "$content" "$session_user"
if ! "${launch[@]}" unshare --user true 2>/dev/null; then
  # Chromium's sandbox needs user namespaces: without them the page view cannot start.
  [ "$(id -u "$runner")" -eq 0 ] || user_env+=(QTWEBENGINE_DISABLE_SANDBOX=1)
  launch=("${as_user[@]}" env -i -C "$content" "${user_env[@]}")
  sandbox_note="No user namespaces here: QTWEBENGINE_DISABLE_SANDBOX=1 is set (the page view cannot start with its sandbox)."
fi
# The measuring side is raised above the load, so that the recorder, the
# helpers and their timing keep up; whatever it starts for the account goes
# back to nice 0.
harness_nice=0
if [ "$(id -u)" -eq 0 ]; then
  harness_nice=-10
  renice -n "$harness_nice" -p $$ >/dev/null
  launch=(nice -n $((-harness_nice)) "${launch[@]}")
fi
"${launch[@]}" pactl info >/dev/null || { echo "$runner cannot reach the sound server"; exit 1; }
"${launch[@]}" xdpyinfo >/dev/null || { echo "$runner cannot reach the screen"; exit 1; }

# The build load: a copy of the last commit (not the working tree, which may
# be half edited), configured once with the release preset's settings.
if [[ " ${loads[*]} " == *" build "* ]]; then
  source_dir="$work/source" loadbuild="$work/loadbuild"
  mkdir -p "$source_dir" "$loadbuild"
  git -C "$here/.." archive HEAD | tar -x -C "$source_dir"
  build_label="commit $(git -C "$here/.." rev-parse --short HEAD)"
  [ -z "${as_user[*]}" ] || chown "$bench_user:" "$loadbuild"
  echo "configuring the build load ($build_label)"
  "${launch[@]}" cmake -S "$source_dir" -B "$loadbuild" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVELLACOR_TESTS=OFF -DVELLACOR_BENCH=OFF >"$work/loadbuild-configure.log" 2>&1 ||
    { echo "configuring the build load failed"; tail -n 20 "$work/loadbuild-configure.log"; exit 1; }
fi

# start_load <load> <output prefix>: loops are killed by their ids; the build
# runs in a process group of its own (same session), killed as a group.
start_load() {
  case $1 in
    loops)
      for _ in $(seq "$loop_count"); do
        "${launch[@]}" bash -c 'while :; do :; done' </dev/null &
        load_pids+=($!)
      done
      ;;
    build)
      set -m
      "${launch[@]}" cmake --build "$loadbuild" -j "$build_jobs" -- -k 0 </dev/null >"$2.build.log" 2>&1 &
      load_groups+=($!)
      set +m
      ;;
  esac
}
stop_load() {
  local p
  for p in "${load_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${load_groups[@]}"; do kill -- "-$p" 2>/dev/null || true; done
  for p in "${load_pids[@]}" "${load_groups[@]}"; do wait "$p" 2>/dev/null || true; done
  load_pids=() load_groups=()
}
# clean_build: the build load starts from nothing at every measure.
clean_build() { "${launch[@]}" ninja -C "$loadbuild" clean >/dev/null; }

# note <round> <load> <program> <figure> <file> <name>: keeps a figure.
note() {
  local v
  v=$(value "$5" "$6")
  [ -z "$v" ] || echo "$1 $2 $3 $4 $v" >>"$results"
}
usage() { python3 "$here/compare.py" usage "$1" "$2"; }
# policy <name> <pid> [what]: the account, nice value and scheduling classes
# of the threads of a program, kept once for the summary.
policy() {
  grep -q "^$1[: ]" "$work/policy.txt" 2>/dev/null && return
  echo "$1${3:+ ($3)}: user $(ps -o user= -p "$2"), nice $(ps -o ni= -p "$2" | xargs), threads $(classes -p "$2")" \
    >>"$work/policy.txt"
}
# load_policy <load>: the same for the load: one busy loop, or the build's
# compilers.
load_policy() {
  local pid
  case $1 in
    loops) pid=${load_pids[0]} ;;
    build) pid=$( (pgrep -g "${load_groups[0]}" -x cc1plus || pgrep -g "${load_groups[0]}" -x ninja) | head -n 1 || true) ;;
  esac
  [ -z "$pid" ] || policy "$1" "$pid" "$(ps -o comm= -p "$pid")"
}
# classes <ps selection>: the scheduling classes of the threads, counted.
classes() { ps -L -o cls= "$@" | sort | uniq -c | awk '{ printf "%s%s x%s", (NR > 1 ? ", " : ""), $2, $1 }'; }

# The monitor is recorded in 20 ms steps for the tone, as the dropout check
# does; in 2 ms steps only around a gesture, to date its sound.
raw="$work/heard.raw"
record() {
  start_capture "$raw" "$1"
  sleep 0.5
}
stop_recording() {
  kill "$rec"
  wait "$rec" 2>/dev/null || true
  rec=
}

# tone <round> <load> <program>: the whole tone played under the load.
tone() {
  local r=$1 load=$2 name=$3 out="$work/tone-$2-$3-$1" pid command=()
  [ "$load" != build ] || clean_build
  record 20
  start_load "$load" "$out"
  sleep 1
  load_policy "$load"
  case $name in
    station)
      start_station "$out"
      xdotool mousemove 100 180 click 1
      ;;
    mpg123) command=(mpg123 -o pulse "$mp3") ;;
    ffplay) command=(ffplay -nodisp -autoexit -loglevel quiet "$mp3") ;;
    mpv) command=(mpv --no-video --ao=pulse --really-quiet "$mp3") ;;
  esac
  if [ ${#command[@]} -gt 0 ]; then
    "${launch[@]}" "${command[@]}" </dev/null >"$out.log" 2>&1 &
    app=$!
  fi
  pid=$app
  sleep 1
  policy "$name" "$pid"
  usage "$pid" $((seconds - 3)) >"$out.cpu"
  tree_pids=$(sed -n 's/^process \([0-9]*\) .*/\1/p' "$out.cpu" | grep -vx "$pid" || true)
  if [ "$name" = station ]; then
    python3 "$here/compare.py" tone-end "$raw" "$seconds" $((seconds + 30)) >/dev/null ||
      echo "round $r, $load: the station's tone had not ended $((seconds + 30)) s after it was clicked"
  else
    for _ in $(seq $(((seconds + 30) * 10))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null && echo "round $r, $load: $name was still playing $((seconds + 30)) s after its start"
    wait "$pid" 2>/dev/null || true
    for p in $tree_pids; do kill "$p" 2>/dev/null || true; done
    app='' tree_pids=''
  fi
  stop_load
  sleep 0.3
  stop_recording
  [ "$name" != station ] || quit_station
  python3 "$here/compare.py" gaps "$raw" >"$out.gaps" ||
    { echo "round $r, $load: nothing heard from $name"; echo "heard_s 0" >>"$out.gaps"; }
  note "$r" "$load" "$name" cpu_percent "$out.cpu" cpu_percent
  for figure in gaps silence_ms longest_ms heard_s; do
    note "$r" "$load" "$name" "$figure" "$out.gaps" "$figure"
  done
  sed -n "s/^gap \([^ ]*\) \([^ ]*\)$/$r $load $name gap \1s:\2ms/p" "$out.gaps" >>"$results"
  echo "  gaps $(value "$out.gaps" gaps), longest $(value "$out.gaps" longest_ms) ms," \
    "tone heard $(value "$out.gaps" heard_s) s, CPU $(value "$out.cpu" cpu_percent) %"
}

# gesture <xdotool command>: the sound after it, dated from the moment
# xdotool returned, once the X server has the event.
gesture() { python3 "$here/compare.py" gesture "$raw" "$threshold" 10 -- xdotool "$@"; }

# thumb: the x of the position slider's thumb on the screen, from the row of
# pixels through its middle (y 82; the slider spans x 32 to 271): the thumb
# is orange on a grey track.
thumb() {
  import -window root -crop 240x1+32+82 -depth 8 rgb:- | python3 -c '
import sys
row = sys.stdin.buffer.read()
xs = [i // 3 + 32 for i in range(0, len(row) - 2, 3) if row[i] > 150 and row[i] - row[i + 2] > 100]
print((xs[0] + xs[-1]) // 2 if xs else "")'
}

# station_gestures <round> <load>: first sound after the press on the title,
# resume after a 1 s pause, then a seek: the position slider's thumb is taken
# where the screen shows it and dragged to 85 % of the tone (the slider
# moves 210 px over the whole tone, from x 47 for the thumb's middle); the
# slider seeks on the release.
station_gestures() {
  local r=$1 load=$2 out="$work/gesture-$2-station-$1" from to
  start_load "$load" "$out"
  sleep 1
  start_station "$out"
  xdotool mousemove 100 180
  if [ "$load" = idle ]; then
    # Nothing played yet: what the station costs while the pupil reads the page.
    sleep 1
    usage "$app" 5 >"$out.idle"
    note "$r" "$load" station cpu_idle_percent "$out.idle" cpu_percent
  fi
  record 2
  gesture mousedown 1 >"$out.sound" || echo "round $r, $load: the station played nothing"
  xdotool mouseup 1
  stop_recording
  note "$r" "$load" station first_sound_ms "$out.sound" first_sound_ms
  sleep 2
  # Pause, 1 s, play again. A button acts on the release.
  xdotool mousemove 236 154
  record 2
  xdotool mousedown 1 && xdotool mouseup 1
  sleep 1
  xdotool mousedown 1
  gesture mouseup 1 >"$out.resume" || echo "round $r, $load: the station did not resume"
  stop_recording
  if [ "$(value "$out.resume" peak_before)" -gt "$threshold" ] 2>/dev/null; then
    echo "round $r, $load: still sound 1 s after the pause button; resume not counted"
  else
    note "$r" "$load" station resume_ms "$out.resume" first_sound_ms
  fi
  sleep 0.5
  # The next sentence, from within one (the cues are 3.7 s apart). The
  # shortcut acts on the press: the key is released once the sound is dated.
  record 2
  python3 "$here/compare.py" seek "$raw" 5 -- xdotool keydown --delay 0 ctrl+Right >"$out.sentence" ||
    echo "round $r, $load: no sentence step heard ($(tail -n 1 "$out.sentence"))"
  xdotool keyup ctrl+Right
  stop_recording
  note "$r" "$load" station sentence_ms "$out.sentence" first_sound_ms
  sleep 0.5
  # The thumb moves on as the tone plays: it is looked for once the recording
  # runs, and taken at once.
  record 2
  from=$(thumb) to=$((47 + 210 * 85 / 100))
  if [ -z "$from" ] || [ "$from" -gt $((to - 20)) ]; then
    echo "round $r, $load: no seek (the thumb is ${from:+at $from, }too near the 85 % point or not seen)"
  else
    xdotool mousemove "$from" 82 mousedown 1 mousemove $(((from + to) / 2)) 82 mousemove "$to" 82
    python3 "$here/compare.py" seek "$raw" 5 -- xdotool mouseup 1 >"$out.seek" ||
      echo "round $r, $load: no seek heard ($(tail -n 1 "$out.seek"); thumb taken at $from,82)"
    note "$r" "$load" station seek_ms "$out.seek" first_sound_ms
  fi
  stop_recording
  sleep 1
  timed_quit "$r" "$load" "$out"
  stop_load
  echo "  first sound $(value "$out.sound" first_sound_ms) ms, resume $(value "$out.resume" first_sound_ms) ms," \
    "sentence $(value "$out.sentence" first_sound_ms) ms, seek $(value "$out.seek" first_sound_ms) ms," \
    "quit $(value "$out.quit" process_ms) ms ($(value "$out.quit" after_fade_ms) after the fade-out)," \
    "every process $(value "$out.quit" tree_ms) ms"
}

# timed_quit <round> <load> <output prefix>: the quit button clicked while
# the sound plays; from the click to the window gone (its fade-out ended),
# to the station's end and to the end of every process it started.
timed_quit() {
  local r=$1 load=$2 out=$3 window
  window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1 || true)
  xdotool mousemove 987 73
  if [ -z "$window" ]; then
    echo "round $r, $load: the station's window was not found; quit not timed"
  elif python3 "$here/compare.py" quit "$app" "$window" 10 -- xdotool click 1 >"$out.quit"; then
    note "$r" "$load" station quit_after_fade_ms "$out.quit" after_fade_ms
    note "$r" "$load" station quit_ms "$out.quit" process_ms
    note "$r" "$load" station quit_tree_ms "$out.quit" tree_ms
  else
    echo "round $r, $load: quit not timed ($(tail -n 1 "$out.quit"))"
  fi
  quit_station >/dev/null
}

# mpg123_gesture <round> <load>: mpg123's first sound after its start.
mpg123_gesture() {
  local r=$1 load=$2 out="$work/gesture-$2-mpg123-$1" player
  start_load "$load" "$out"
  sleep 1
  record 2
  python3 "$here/compare.py" first-sound "$raw" "$threshold" 15 -- "${launch[@]}" mpg123 -o pulse "$mp3" \
    >"$out.sound" 2>"$out.log" &
  helper=$!
  for _ in $(seq 100); do
    [ -n "$(value "$out.sound" first_sound_ms)" ] || grep -q '^timeout' "$out.sound" && break
    sleep 0.2
  done
  stop_recording
  player=$(value "$out.sound" pid)
  [ -z "$player" ] || kill "$player" 2>/dev/null || true
  wait "$helper" 2>/dev/null || true
  helper=''
  stop_load
  note "$r" "$load" mpg123 first_sound_ms "$out.sound" first_sound_ms
  echo "  first sound $(value "$out.sound" first_sound_ms) ms"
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
started=$(date +%s)
{
  echo "# $(date -u '+%F %H:%M UTC'); $seconds s tone; $rounds rounds; loads: ${loads[*]}"
  echo "# round load program figure value (gap: at s into the tone : length ms)"
} >"$results"
for r in $(seq "$rounds"); do
  for load in "${loads[@]}"; do
    for i in "${!programs[@]}"; do
      name=${programs[$(((i + r - 1) % ${#programs[@]}))]}
      echo "round $r, $load: $name"
      tone "$r" "$load" "$name"
      sleep 1
    done
  done
done
for r in $(seq "$rounds"); do
  for load in idle loops; do
    for name in $( ((r % 2)) && echo station mpg123 || echo mpg123 station); do
      echo "round $r, gestures, $load: $name"
      if [ "$name" = station ]; then station_gestures "$r" "$load"; else mpg123_gesture "$r" "$load"; fi
      sleep 1
    done
  done
done

echo
echo "$(date -u '+%F %H:%M UTC'); $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
  "$(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo) RAM;" \
  "load average $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after;" \
  "measures took $((($(date +%s) - started) / 60)) min."
echo "Sound: $seconds s sine tone, 440 Hz, half scale, 44.1 kHz stereo, MP3 128 kbit/s; a gap is a run of" \
  "samples under $threshold longer than 2 ms inside the tone."
described=()
for load in "${loads[@]}"; do
  case $load in
    loops) described+=("$loop_count busy loops") ;;
    build) described+=("a build of $build_label (-j $build_jobs, from clean at each measure)") ;;
  esac
done
echo "Loads: $(printf '%s; ' "${described[@]}" | sed 's/; $//')."
if [ -n "${as_user[*]}" ]; then
  echo "Run as root; the programs and the loads ran as $runner (uid $(id -u "$runner")), in the script's session:"
else
  echo "Not run as root: the programs and the loads ran as the current user, $runner:"
fi
sed 's/^/  /' "$work/policy.txt"
echo "  the sound server (root; it raises itself as a desktop's real-time kit lets it):" \
  "nice $(ps -o ni= --ppid "$pulse_pid" | xargs), threads $(classes --ppid "$pulse_pid")"
if [ "$harness_nice" -ne 0 ]; then
  echo "  the measuring side (this script, the recorder, the helpers) at nice $harness_nice, so that its" \
    "timing holds under the load; the screen server at 0."
else
  echo "  the measuring side (this script, the recorder, the helpers) at nice 0, as the load: under it," \
    "its timing is coarser."
fi
echo "Every program's environment: $(cut -d= -f1 "$work/station.environ" | xargs) (checked on the station's process)."
[ -z "$sandbox_note" ] || echo "$sandbox_note"
echo
python3 "$here/compare.py" load-table "$results"
echo "Raw figures: $results; recordings' analyses and logs: $work"
