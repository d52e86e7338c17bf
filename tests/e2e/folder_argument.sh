#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# `vellacor FOLDER` started from another folder runs on FOLDER: its title comes
# from FOLDER's lurn.ini. A folder that does not exist gives the error box and
# a message on stderr, and once the box is closed the program ends with
# status 2, no main window shown.
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
program=$1 fixtures=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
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
start_xvfb "$work" 60

# A window of the process whose title holds $1, within 10 s.
wait_window() {
  local name=$1
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$app" --name "$name" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  echo "no window named $name"; cat "$work/station.log"; return 1
}

course="$work/Cours d'essai"
mkdir -p "$course/01 Album" "$work/elsewhere"
cp "$fixtures/cbr.mp3" "$course/01 Album/Title.mp3"
printf '[Titres]\r\nprincipal=Dossier nomme en argument\r\n' >"$course/lurn.ini"
(cd "$work/elsewhere" && exec "$program" "$course") >"$work/station.log" 2>&1 &
app=$!
wait_window 'Dossier nomme en argument'
kill "$app"; wait "$app" 2>/dev/null || true; app=

(cd "$work/elsewhere" && exec "$program" "$work/absent") >"$work/station.log" 2>"$work/error.log" &
app=$!
wait_window 'Vellacor'
count=$(xdotool search --onlyvisible --pid "$app" | wc -l)
[ "$count" -eq 1 ] || { echo "expected the error box alone, found $count windows"; exit 1; }
# Return on the box, again until the program ends (without a window manager
# the box may take the focus late).
for _ in $(seq 50); do
  kill -0 "$app" 2>/dev/null || break
  window=$(xdotool search --onlyvisible --pid "$app" --name 'Vellacor' 2>/dev/null | head -n 1 || true)
  if [ -n "$window" ]; then
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key Return 2>/dev/null || true
  fi
  sleep 0.2
done
status=0
if kill -0 "$app" 2>/dev/null; then echo "still running once the box was closed"; exit 1; fi
wait "$app" || status=$?
app=
[ "$status" -eq 2 ] || { echo "exit status $status, expected 2"; exit 1; }
grep -q "n'existe pas" "$work/error.log"
echo "folder argument: all passed"
