#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A screen reader's view of the real station: on an Xvfb screen, in a D-Bus
# session of its own with the accessibility bus on (as a running screen reader
# leaves it), the program's AT-SPI tree must name every control in French,
# give the sliders' values and the readouts' text, and hold the page's own
# headings and links.
# Usage: atspi.sh <vellacor> <content folder> <work folder> [script]
# The script (atspi_tree.py unless named, beside this one) drives the station
# and reads its tree; dictation.py runs the dictation the same way.
set -euo pipefail
program=$(realpath "$1")
content=$(realpath "$2")
work=$3
script=${4:-atspi_tree.py}
mkdir -p "$work"
work=$(cd "$work" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export XDG_RUNTIME_DIR=$(mktemp -d)
export MESA_SHADER_CACHE_DISABLE=true QT_QPA_PLATFORM=xcb
# As root the web engine's sandbox cannot start (the program never sets this).
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
. "$here/headless.sh"
cleanup() {
  stop_headless
  rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
start_xvfb "$work" 120
start_pulse "$work/pulse" 120
start_session_bus "$work" 120
# Debian's own Python, which has the packaged bindings (python3-pyatspi).
timeout 90 /usr/bin/python3 "$here/$script" "$program" "$content" "$work" || {
  status=$?
  # What the screen was then, for a failure to reach it.
  echo "DISPLAY=$DISPLAY; screen server $(kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo gone);" \
    "$(xdpyinfo >/dev/null 2>&1 && echo reachable || echo unreachable); sockets: $(ls /tmp/.X11-unix 2>&1 | xargs);" \
    "locks: $(ls -a /tmp | grep -E '^\.X[0-9]+-lock$' | xargs); servers: $(pgrep -a Xvfb | xargs)"
  exit "$status"
}
