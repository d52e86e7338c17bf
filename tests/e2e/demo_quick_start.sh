#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's first command, run as a newcomer would: tools/demo.sh from the
# source folder, as the user running the test (root in CI), under Xvfb
# (1024x768) with a null-sink sound server and none of the tests' web view
# settings. After tools/test.sh its release build is incremental.
# - The run mode of tools/install-deps.sh lists none of the test tools, and
#   the test mode lists everything the run mode does plus those tools.
# - The station's window is mapped and its web view's helper runs; as root the
#   station said in one line that it switched the sandbox off, and Chromium
#   never refused to run as root; the web engine's start-up chatter (its
#   settings, a missing runtime folder) is not printed.
# - The quit button ends the station, and with it the script (it execs the
#   station) with status 0; no process of the run is left, and the demo
#   folder is unchanged.
# Usage: demo_quick_start.sh <source folder> <work folder>
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
source=$(realpath "$1") work=$2
fail() {
  echo "$*"
  exit 1
}

run_list=$("$source/tools/install-deps.sh" --list run)
test_list=$("$source/tools/install-deps.sh" --list test)
for p in xvfb pulseaudio strace sox espeak-ng lame hyperfine clang-format libbenchmark-dev \
  mpg123 xdotool imagemagick; do
  ! grep -qx -- "$p" <<<"$run_list" || fail "install-deps.sh run installs the test tool $p"
  grep -qx -- "$p" <<<"$test_list" || fail "install-deps.sh test does not install $p"
done
while read -r p; do
  grep -qx -- "$p" <<<"$test_list" || fail "install-deps.sh test lacks $p of run"
done <<<"$run_list"

rm -rf "$work"
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
unset QT_QPA_PLATFORM QTWEBENGINE_DISABLE_SANDBOX QTWEBENGINE_CHROMIUM_FLAGS SDL_AUDIODRIVER

. "$(dirname "$0")/headless.sh"
demo=
cleanup() {
  # timeout passes the signal to its whole process group: the build or the
  # station and the web view's helpers.
  [ -n "$demo" ] && kill "$demo" 2>/dev/null && wait "$demo" 2>/dev/null
  stop_headless
}
trap cleanup EXIT
# Within ctest's 600 s: the script gets 560 s, the servers outlive it.
start_pulse "$work/pulse" 590
start_xvfb "$work" 590

snapshot() { (cd "$source/demo" && find . -printf '%p %s %T@\n' | sort); }
before=$(snapshot)

started=$SECONDS
timeout 560 "$source/tools/demo.sh" >"$work/demo.log" 2>&1 &
demo=$!
# The script's process runs the build, then becomes the station.
station= window=
while [ $((SECONDS - started)) -lt 550 ] && kill -0 "$demo" 2>/dev/null; do
  [ -n "$station" ] || station=$(pgrep -P "$demo" | head -n 1 || true)
  [ -n "$station" ] && window=$(xdotool search --onlyvisible --pid "$station" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.5
done
if [ -z "$window" ]; then
  tail -n 40 "$work/demo.log"
  kill -0 "$demo" 2>/dev/null || fail "tools/demo.sh ended after $((SECONDS - started)) s with no window"
  fail "no station window after $((SECONDS - started)) s"
fi
echo "window mapped $((SECONDS - started)) s after tools/demo.sh started"

# Let the home page load, then keep a screenshot.
sleep 5
import -window root "$work/demo.png" 2>/dev/null || true
kill -0 "$station" 2>/dev/null || { cat "$work/demo.log"; fail "the station ended by itself"; }
pgrep -P "$station" -f QtWebEngineProcess >/dev/null ||
  { cat "$work/demo.log"; fail "the web view's helper process is not running"; }

! grep -q 'Running as root without --no-sandbox' "$work/demo.log" ||
  { cat "$work/demo.log"; fail "Chromium refused to run as root"; }
said=$(grep -c "^vellacor : lancé en tant que root.*bac à sable.*QTWEBENGINE_DISABLE_SANDBOX=1" "$work/demo.log" || true)
if [ "$(id -u)" -eq 0 ]; then
  [ "$said" -eq 1 ] || { cat "$work/demo.log"; fail "as root: $said lines about the sandbox, not 1"; }
else
  [ "$said" -eq 0 ] || { cat "$work/demo.log"; fail "not root, yet the station says it switched the sandbox off"; }
fi
! grep -Eq 'Init Parameters|GL Type|XDG_RUNTIME_DIR not set' "$work/demo.log" ||
  { cat "$work/demo.log"; fail "the web engine's start-up chatter was printed"; }

# The quit button ends the bar, 24 pixels short of the right edge.
xdotool mousemove 987 73 sleep 0.3 click 1
for _ in $(seq 100); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
kill -0 "$demo" 2>/dev/null && fail "tools/demo.sh still running 10 s after the quit click"
wait "$demo" && status=0 || status=$?
group=$demo demo=
[ "$status" -eq 0 ] || { tail -n 40 "$work/demo.log"; fail "tools/demo.sh ended with status $status"; }

# The web view's helpers go with the station.
for _ in $(seq 50); do pgrep -g "$group" >/dev/null || break; sleep 0.1; done
if left=$(pgrep -a -g "$group"); then
  kill -9 -- "-$group" 2>/dev/null || true
  fail "left running after the station ended: $left"
fi

[ "$(snapshot)" = "$before" ] || fail "the demo folder changed"
echo "tools/demo.sh ran the station and ended cleanly"
