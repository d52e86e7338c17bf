#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU of the station while it plays at 70 % against 100 %, in one run, on
# the same MP3, with the setting of run-compare.sh: the real program started
# in the content folder with a user's environment and nothing else, under
# Xvfb (1024x768x24, Mesa's software renderer) with a PulseAudio null sink.
# Each measure starts the station, types "-" three times (the speed holds for
# every album; at 100 % "=" then goes back), then presses the first title: the first sound
# after the press (compare.py gesture), through the stretcher from its start
# at 70 %. Then at the speed set it pauses with Space and 1 s later resumes:
# the first sound after that key. From 1 s after that it takes the CPU of the
# process tree over 20 s (user + system time, % of one core; compare.py
# usage). The sound is 25 s long: at 30 s after the press (the pause
# included) it has ended at 100 % and still plays at 70 % (35.7 s long),
# which the monitor confirms. Five rounds, each measuring both speeds, the
# order alternating; the summary gives the median and the range, and the
# difference within each round. About 6 minutes.
# Usage: run-speed-cpu.sh <vellacor> <bench_startup> [data dir]
set -euo pipefail
program=$(realpath "$1") startup=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mkdir -p "${3:-"$here/../build/bench-data"}" && cd "${3:-"$here/../build/bench-data"}" && pwd)
rounds=5 cpu_seconds=20 seconds=25 check_at=30

missing=()
for tool in Xvfb xdpyinfo xdotool pulseaudio pactl parecord sox lame python3; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] || { echo "missing: ${missing[*]}; tools/install-deps.sh test installs them."; exit 1; }

# shellcheck source=station.sh
. "$here/station.sh"
content="$dir/speed-cpu/content"
bench_content "$content" "$seconds"

work="$dir/speed-cpu/run"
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
start_pulse "$work/pulse" 900
start_xvfb "$work" 900

bench_session "$work" "$content"

now() { echo "${EPOCHREALTIME/,/.}"; }

# peak <seconds>: the loudest sample the sink plays over that time (the
# recording runs only then, so as not to weigh on the CPU figures).
peak() {
  start_capture "$work/heard.raw" 20 >/dev/null
  sleep "$1"
  kill "$rec"
  wait "$rec" 2>/dev/null || true
  rec=
  python3 - "$work/heard.raw" <<'PY' 2>/dev/null || echo 0
import array, sys
data = open(sys.argv[1], 'rb').read()
samples = array.array('h', data[:len(data) // 2 * 2])
print(max(map(abs, samples), default=0))
PY
}

# resume <output>: at the speed set, Space pauses, and 1 s later Space again:
# the first sound after that key, the stretcher's own delay included (the
# recording of the sink runs only for this).
resume() {
  sleep 1
  xdotool key space
  sleep 1
  start_capture "$work/resume.raw" 20 >/dev/null
  python3 "$here/compare.py" gesture "$work/resume.raw" 1000 10 -- xdotool key space >"$1.resume" ||
    echo "no sound after the resume key"
  kill "$rec"
  wait "$rec" 2>/dev/null || true
  rec=
}

# press_title <output>: the first sound after a press on the first title (the
# list acts on the press).
press_title() {
  start_capture "$work/press.raw" 20 >/dev/null
  python3 "$here/compare.py" gesture "$work/press.raw" 1000 10 -- \
    xdotool mousemove 100 180 mousedown 1 >"$1.press" || echo "no sound after the press on the title"
  xdotool mouseup 1
  kill "$rec"
  wait "$rec" 2>/dev/null || true
  rec=
}

# measure <round> <speed>
measure() {
  local r=$1 speed=$2 out="$work/station-$1-$2" pressed heard
  start_station "$out"
  tree_pids=$(pgrep -P "$app" || true)
  sleep 3
  # The speed holds for every album: at 70 % it is set before the title opens,
  # so that the first sound goes through the stretcher from its start. Both
  # speeds get the same gestures (at 100 % "=" goes back to normal speed), so
  # that only the speed differs when the title is pressed.
  xdotool mousemove 500 400 key minus minus minus
  [ "$speed" = 70 ] || xdotool key equal
  sleep 0.5
  press_title "$out"
  pressed=$(now)
  echo "$r $speed first_ms $(value "$out.press" first_sound_ms)" >>"$results"
  resume "$out"
  echo "$r $speed resume_ms $(value "$out.resume" first_sound_ms)" >>"$results"
  sleep 1
  python3 "$here/compare.py" usage "$app" "$cpu_seconds" >"$out.playing"
  tree_pids=$(sed -n 's/^process \([0-9]*\) .*/\1/p' "$out.playing")
  echo "$r $speed cpu_tree $(value "$out.playing" cpu_percent)" >>"$results"
  echo "$r $speed cpu_main $(sed -n "s/^process $app [^:]*: cpu \([0-9.]*\) %.*/\1/p" "$out.playing")" >>"$results"
  sleep "$(awk -v at="$check_at" -v pressed="$pressed" -v now="$(now)" \
    'BEGIN { d = at - (now - pressed); print (d > 0 ? d : 0) }')"
  heard=$(peak 1)
  echo "$r $speed peak_at_${check_at}s $heard" >>"$results"
  if [ "$speed" = 100 ] && [ "$heard" -gt 1000 ]; then
    echo "round $r: still sound ${check_at} s after the press at 100 %"
  elif [ "$speed" != 100 ] && [ "$heard" -le 1000 ]; then
    echo "round $r: silence ${check_at} s after the press at $speed %: the speed did not change"
  fi
  quit_station
}

# One start not counted (libraries in the disk cache, shader cache filled).
start_station "$work/warm-up"
tr '\0' '\n' <"/proc/$app/environ" | sort >"$work/station.environ"
sleep 2
quit_station

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
: >"$results"
for r in $(seq "$rounds"); do
  if [ $((r % 2)) -eq 1 ]; then order=(100 70); else order=(70 100); fi
  for speed in "${order[@]}"; do
    echo "round $r: $speed %"
    measure "$r" "$speed"
    sleep 1
  done
done

echo
echo "$(date -u '+%F %H:%M UTC'); $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
  "$(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo) RAM;" \
  "load average $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after."
echo "Sound: $seconds s MP3 (VBR, LAME -V 4, 44.1 kHz stereo); first sound after the press on the title and resume after a 1 s pause, at the speed set; CPU over ${cpu_seconds} s from 1 s after that."
echo "Every start's environment: $(cut -d= -f1 "$work/station.environ" | xargs) (checked on the station's process)."
[ -z "$sandbox_note" ] || echo "$sandbox_note"
echo
python3 - "$results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    fields = line.split()
    if len(fields) == 4:
        r, speed, figure, value = fields
        rows.setdefault((figure, speed), {})[r] = float(value)
def cell(values):
    if not values:
        return ''
    m, lo, hi = statistics.median(values), min(values), max(values)
    return f'{m:.1f} ({lo:.1f}–{hi:.1f})'
figures = [('cpu_tree', 'CPU while playing, process tree (% of one core)'),
           ('cpu_main', "the station's own process (% of one core)"),
           ('first_ms', 'first sound after the press on the title (ms)'),
           ('resume_ms', 'resume after a 1 s pause (ms)')]
print('| | ' + ' | '.join(h for _, h in figures) + ' |')
print('|---|' + '---:|' * len(figures))
for speed in ('100', '70'):
    print(f'| {speed} % | ' + ' | '.join(cell(list(rows.get((f, speed), {}).values())) for f, _ in figures) + ' |')
diffs = []
for f, _ in figures:
    a, b = rows.get((f, '70'), {}), rows.get((f, '100'), {})
    diffs.append([a[r] - b[r] for r in sorted(a) if r in b])
print('| 70 % less 100 %, within each round | ' + ' | '.join(cell(d) for d in diffs) + ' |')
print()
print('Median (lowest–highest) of the rounds. Round by round (tree, own process; peak heard after the end at 100 %):')
for r in sorted({r for v in rows.values() for r in v}, key=int):
    parts = []
    for speed in ('100', '70'):
        t, m = rows.get(('cpu_tree', speed), {}).get(r), rows.get(('cpu_main', speed), {}).get(r)
        p = next((v[r] for (f, s), v in rows.items() if f.startswith('peak') and s == speed and r in v), None)
        parts.append(f'{speed} %: {t}, {m} (peak {p:.0f})' if p is not None else f'{speed} %: {t}, {m}')
    print(f'- round {r}: ' + '; '.join(parts))
PY
echo
echo "Figures round by round: $results"
