#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real station N times on a content folder, as the end-to-end
# checks start it (Xvfb at 1024x768, a PulseAudio null sink, a fresh home and
# runtime folder each time), and counts the starts that abort or show no
# window. Each start is given 20 s to show its window and must then stay up
# for another 2 s; it is then ended by SIGTERM. The logs of every failed start
# are kept in the work folder.
# Usage: tools/count-starts.sh <vellacor> <N> [content folder] [work folder]
# Exit status: 0 when every start showed its window and none aborted.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1") runs=$2
content=$(realpath "${3:-$here/../demo}")
work=${4:-$(mktemp -d)}
mkdir -p "$work"
work=$(realpath "$work")

export MESA_SHADER_CACHE_DISABLE=true QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
export SDL_AUDIODRIVER=pulseaudio
unset QT_QPA_PLATFORM

# shellcheck source=../tests/e2e/headless.sh
. "$here/../tests/e2e/headless.sh"
app=
cleanup() {
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null
  stop_headless
}
trap cleanup EXIT
limit=$((runs * 30 + 60))
start_pulse "$work/pulse" "$limit" || exit 1
start_xvfb "$work" "$limit" || exit 1

now_ms() { date +%s%3N; }
shown=0 aborted=0 nowindow=0 slowest=0 pulse=0
for i in $(seq "$runs"); do
  run="$work/run-$i"
  mkdir -p "$run/home" "$run/xdg"
  chmod 700 "$run/xdg"
  start=$(now_ms)
  (cd "$content" && HOME="$run/home" XDG_RUNTIME_DIR="$run/xdg" exec "$program") \
    >"$run/station.log" 2>&1 &
  app=$!
  window=
  while [ $(($(now_ms) - start)) -lt 20000 ] && kill -0 "$app" 2>/dev/null; do
    window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.05
  done
  took=$(($(now_ms) - start))
  [ -n "$window" ] && sleep 2
  outcome=
  if ! kill -0 "$app" 2>/dev/null; then
    wait "$app"
    outcome="ended by itself (status $?)"
    aborted=$((aborted + 1))
  elif [ -z "$window" ]; then
    outcome="no window within 20 s"
    nowindow=$((nowindow + 1))
  else
    shown=$((shown + 1))
    [ "$took" -gt "$slowest" ] && slowest=$took
    # Both the output and the microphone set up on the sound server.
    [ "$(grep -c 'par PulseAudio' "$run/station.log")" -eq 2 ] && pulse=$((pulse + 1))
  fi
  if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then
    kill -TERM "$app"
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$app" 2>/dev/null
    wait "$app" 2>/dev/null
  fi
  app=
  if [ -n "$outcome" ]; then
    echo "start $i: $outcome; log kept in $run"
    grep -m 3 -i 'assert\|abort' "$run/station.log"
  else
    rm -rf "$run"
  fi
done
echo "$runs starts: $shown windows shown (slowest after $slowest ms; $pulse with the sound and the microphone on PulseAudio), $aborted aborted or ended, $nowindow without a window"
[ "$shown" -eq "$runs" ]
