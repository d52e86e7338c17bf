#!/usr/bin/env bash
# The viewer's figures on the demo content, under Xvfb at 1024x768: start to
# the home page painted, memory of the process tree with a page shown and
# while printing. Usage: run-viewer-bench.sh <bench_viewer> <content> <work>
set -euo pipefail
program=$(realpath "$1") content=$(realpath "$2") work=$3
mkdir -p "$work/viewer"
export XDG_RUNTIME_DIR=$(mktemp -d) MESA_SHADER_CACHE_DISABLE=true
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
unset QT_QPA_PLATFORM
display_number=$(( 90 + RANDOM % 400 ))
Xvfb ":$display_number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
export DISPLAY=":$display_number"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
for run in 1 2 3; do
  echo "run $run"
  "$program" "$content" "$work/viewer" | sed 's/^/  /'
done
