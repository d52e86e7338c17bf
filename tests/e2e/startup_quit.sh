#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The built station started under Xvfb (1024x768) in the demo folder shows one
# borderless window at 0,0 covering the screen; a click on the quit button ends
# the process. Both times are printed (0.7-0.8 s and 1.0-1.1 s on a quiet
# machine, 1.4-1.8 s and 1.1-1.3 s beside two busy loops; bench-compare times
# the start); the check waits for each up to 20 s,
# so that only a start or a quit that never comes fails it, not a busy
# machine. A screenshot is left in the work folder.
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
program=$1 content=$2 work=$3
mkdir -p "$work"
export XDG_RUNTIME_DIR=$(mktemp -d)
export MESA_SHADER_CACHE_DISABLE=true QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM

. "$(dirname "$0")/headless.sh"
app=
cleanup() {
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null || true
  stop_headless
  rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
start_xvfb "$work" 110

now_ms() { date +%s%3N; }
start=$(now_ms)
(cd "$content" && exec "$program") >"$work/station.log" 2>&1 &
app=$!

window=
while [ $(( $(now_ms) - start )) -lt 20000 ]; do
  window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.05
done
shown=$(( $(now_ms) - start ))
[ -n "$window" ] || { echo "no window within 20 s"; cat "$work/station.log"; exit 1; }
echo "window shown after ${shown} ms"

count=$(xdotool search --onlyvisible --pid "$app" | wc -l)
[ "$count" -eq 1 ] || { echo "expected one visible window, found $count"; exit 1; }
info=$(xwininfo -id "$window")
grep -q 'Absolute upper-left X:  0' <<<"$info" || { echo "$info"; exit 1; }
grep -q 'Absolute upper-left Y:  0' <<<"$info" || { echo "$info"; exit 1; }
grep -q 'Width: 1024' <<<"$info" || { echo "$info"; exit 1; }
grep -q 'Height: 768' <<<"$info" || { echo "$info"; exit 1; }
grep -q 'Border width: 0' <<<"$info" || { echo "$info"; exit 1; }
# Borderless: the station asks the window manager for no decorations.
# _MOTIF_WM_HINTS = flags, functions, decorations, ...: decorations given, and none.
hints=$(xprop -id "$window" _MOTIF_WM_HINTS | sed 's/.*= //')
flags=$(echo "$hints" | cut -d, -f1) decorations=$(echo "$hints" | cut -d, -f3)
if (( (flags & 2) == 0 || decorations != 0 )); then echo "window is decorated: $hints"; exit 1; fi

# Let the home page render, then keep a screenshot.
sleep 3
[ -n "${E2E_NOSHOT:-}" ] || import -window root "$work/station.png" 2>/dev/null || true

# The quit button ends the bar, 24 pixels short of the right edge.
xdotool mousemove 987 73 sleep 0.3 click 1
clicked=$(now_ms)
while kill -0 "$app" 2>/dev/null && [ $(( $(now_ms) - clicked )) -lt 20000 ]; do sleep 0.05; done
if kill -0 "$app" 2>/dev/null; then echo "still running 20 s after the quit click"; [ -n "${E2E_DEBUG:-}" ] && gdb -p "$app" -batch -ex "thread 1" -ex "bt 30" 2>/dev/null | grep "^#"; exit 1; fi
wait "$app" && status=0 || status=$?
app=
echo "ended $(( $(now_ms) - clicked )) ms after the click, status $status"
[ "$status" -eq 0 ]
