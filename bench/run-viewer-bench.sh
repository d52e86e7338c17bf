#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The viewer's figures on the demo content, under Xvfb at 1024x768: start to
# the home page painted, memory of the process tree with a page shown and
# while printing. Usage: run-viewer-bench.sh <bench_viewer> <content> <work>
set -euo pipefail
program=$(realpath "$1") content=$(realpath "$2") work=$3
mkdir -p "$work/viewer"
export XDG_RUNTIME_DIR=$(mktemp -d) # a session has one
unset QTWEBENGINE_CHROMIUM_FLAGS
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
unset QT_QPA_PLATFORM
. "$(dirname "$0")/../tests/e2e/headless.sh"
xvfb_pid=
trap 'stop_headless; rm -rf "$XDG_RUNTIME_DIR"' EXIT
start_xvfb "$work/viewer" 600
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
for run in 1 2 3; do
  echo "run $run"
  "$program" "$content" "$work/viewer" | sed 's/^/  /'
done
