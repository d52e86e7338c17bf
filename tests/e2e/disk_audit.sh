#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole session of the built station under strace, on a copy of the demo
# content, under Xvfb (1024x768) with a PulseAudio null sink: start on a home
# page that uses every storage a page can reach (storage_page.js), play the
# first album (heard), record the microphone (a test tone) with r, hear it
# with v, compare it with the model sentence with c (each heard), the
# information page and back, print the page shown to a PDF file through the
# print dialog, the page setup dialog opened and closed, the about box opened
# and closed, quit. Then a second start through the folder picker
# (--choose-folder), quit.
# The station and its page renderers must write no file but that PDF (in
# HOME's Documents folder, wherever its name field pointed), the temporary
# folder (TMPDIR), the runtime folder (XDG_RUNTIME_DIR) and devices; HOME but
# for that PDF, and the content folder, must be left as they were.
# Usage: disk_audit.sh <vellacor> <work folder>
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"; show_windows' ERR
show_windows() {
  import -window root "$work/screen.png" 2>/dev/null && echo "the screen: $work/screen.png"
  echo "station pid: ${app:-none}; windows on the screen:"
  xwininfo -root -children 2>/dev/null | grep '^ *0x' || true
  for w in $(xdotool search --name . 2>/dev/null); do
    echo "$w: pid $(xdotool getwindowpid "$w" 2>/dev/null || echo none)," \
      "$(xwininfo -id "$w" 2>/dev/null | grep 'Map State' | xargs)"
  done
}
program=$(realpath "$1") work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
# The PDF is asked for in another folder: it lands in the Documents folder
# all the same, under the name typed.
content="$work/content" typed="$work/out/page.pdf" pdf="$work/home/Documents/page.pdf"
mkdir -p "$work/home/Documents" "$work/run" "$work/tmp" "$work/out" "$work/pulse/home" "$work/pulse/run"
chmod 700 "$work/run" "$work/pulse/run"
cp -r "$here/../../demo" "$content"
cp "$here/storage_page.js" "$content/"
sed -i 's|</body>|<script src="storage_page.js"></script></body>|' "$content/accueil.htm"

now_ms() { date +%s%3N; }
# wait_for <seconds> <what> <command...>: polls the command until it succeeds.
wait_for() {
  local limit=$(( $(now_ms) + $1 * 1000 )) what=$2
  shift 2
  until "$@"; do
    if [ "$(now_ms)" -gt "$limit" ]; then echo "timed out waiting for $what"; return 1; fi
    sleep 0.1
  done
}

. "$(dirname "$0")/headless.sh"
xvfb_pid='' rec='' tracer='' app='' bus_pid=''
cleanup() {
  [ -n "$app" ] && kill -9 "$app" 2>/dev/null || true
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  [ -n "$tracer" ] && kill "$tracer" 2>/dev/null || true
  [ -n "$rec" ] && kill "$rec" 2>/dev/null || true
  stop_headless
}
trap cleanup EXIT
# PulseAudio has folders of its own: it is not audited.
start_pulse "$work/pulse" 280
start_xvfb "$work" 280
# A desktop session has its session bus, started before any program of it:
# without one, the library would launch a bus of its own from the station,
# writing in HOME.
timeout 280 dbus-daemon --session --nofork --address="unix:path=$work/run/bus" \
  >"$work/bus.log" 2>&1 &
bus_pid=$!
wait_for 10 "the session bus" test -S "$work/run/bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/bus"
# The microphone: a 1000 Hz test tone.
pactl load-module module-sine-source source_name=mic rate=48000 frequency=1000 >/dev/null
pactl set-default-source mic
mic_index=$(pactl list short sources | awk '$2 == "mic" { print $1 }')

raw="$work/heard.raw"
start_capture "$raw" 20

export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp"
export MESA_SHADER_CACHE_DISABLE=true QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
export SDL_AUDIODRIVER=pulseaudio
unset QT_QPA_PLATFORM XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
# The sound client library opens its cookie file for writing, and makes one in
# HOME (~/.config/pulse/cookie) when none is named. On a desktop the sound
# server has made that file already; here the server's cookie is handed over
# in the runtime folder, as a session's sockets are.
server_cookie="$work/pulse/home/.config/pulse/cookie"
wait_for 10 "the sound server's cookie" test -s "$server_cookie"
export PULSE_COOKIE="$XDG_RUNTIME_DIR/pulse-cookie"
cp "$server_cookie" "$PULSE_COOKIE"

calls=openat,open,creat,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,link,linkat
calls+=,symlink,symlinkat,truncate,ftruncate
traced=(strace -f -qq -y -s 4096 -e trace="$calls" -o)

# The audit itself: every kind of write of a traced shell is caught.
mkdir "$work/control"
(cd "$work/control" && exec "${traced[@]}" "$work/control.log" sh -c \
  'mkdir d && echo x >d/f && mv d/f d/g && ln -s g d/h && ln d/g d/i && truncate -s 0 d/i &&
   rm d/g d/h d/i && rmdir d')
caught=$({ python3 "$here/written_paths.py" "$work/control.log" "$work/control" "$pdf" \
  "$TMPDIR" || true; } | sed -n 's/^written outside the allowed places: \([^ ]*\) .*/\1/p' | tr '\n' ' ')
want="$work/control/d $work/control/d/f $work/control/d/g $work/control/d/h $work/control/d/i "
[ "$caught" = "$want" ] || { echo "the audit missed writes: caught '$caught', want '$want'"; exit 1; }

# Sizes and modification times of every file and folder.
listing() { find "$1" -printf '%P %y %s %T@\n' | sort; }
# HOME less the printed PDF and the time its folder changed.
home_listing() {
  listing "$HOME" | grep -v '^Documents/page\.pdf ' | sed 's/^\(Documents d [0-9]*\) .*/\1/'
}
home_listing >"$work/home.before"
listing "$content" >"$work/content.before"

(cd "$content" && exec "${traced[@]}" "$work/trace.log" "$program") >"$work/station.log" 2>&1 &
tracer=$!

windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null || true; }
window_count() { [ "$(windows | wc -l)" -eq "$1" ]; }
station_found() { app=$(pgrep -P "$tracer" | head -n 1 || true); [ -n "$app" ]; }
# A picture of the viewer area, as a checksum.
viewer() { import -window root -crop 690x650+305+90 +repage rgb:- 2>/dev/null | md5sum; }
viewer_changed_from() { [ "$(viewer)" != "$1" ]; }
samples() { echo $(( $(stat -c %s "$raw") / 4 )); }
# heard_since <sample>: something louder than a whisper after that point.
heard_since() {
  python3 - "$raw" "$1" <<'PY'
import array, sys
data = array.array('h')
with open(sys.argv[1], 'rb') as f:
    f.seek(int(sys.argv[2]) * 4)
    data.frombytes(f.read())
sys.exit(0 if any(abs(v) > 1000 for v in data) else 1)
PY
}
click() { xdotool mousemove "$1" "$2" sleep 0.2 click 1; }
# tone_since <sample>: the microphone's 1000 Hz heard after that point (a
# fifth of a second of 20 ms windows with 20 rising zero crossings each).
tone_since() {
  python3 - "$raw" "$1" <<'PY'
import array, sys
data = array.array('h')
with open(sys.argv[1], 'rb') as f:
    f.seek(int(sys.argv[2]) * 4)
    data.frombytes(f.read())
x, n, run = data[0::2], 882, 0
for i in range(0, len(x) - n, n):
    w = x[i:i + n]
    rising = sum(1 for a, b in zip(w, w[1:]) if a < 0 <= b)
    run = run + 1 if max(w) > 1000 and abs(rising - 20) <= 1 else 0
    if run >= 10:
        sys.exit(0)
sys.exit(1)
PY
}
# The station's capture stream on the test tone has closed.
capture_closed() { ! pactl list short source-outputs | awk '{ print $2 }' | grep -qx "$mic_index"; }

# The colour of the screen's pixel at x y, as #RRGGBB.
pixel() {
  import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
    grep -o '#[0-9A-F]\{6\}\b' | head -n 1
}
mark_shown() { [ "$(pixel 310 95)" = "#00FF00" ]; }

wait_for 20 "the station under strace" station_found
wait_for 90 "the main window" window_count 1
main=$(windows)
echo "window shown"
wait_for 30 "the home page's storage used (its green mark)" mark_shown || { echo "seen: $(pixel 310 95)"; exit 1; }
echo "the home page stored its data"
sleep 3

# Play the first album.
mark=$(samples)
click 100 180
wait_for 30 "the album heard" heard_since "$mark"
echo "album heard"

# The voice: recorded, heard, compared (the model, then the voice).
sleep 1
xdotool key r
sleep 1.5
xdotool key r
wait_for 10 "the recording to end" capture_closed
mark=$(samples)
xdotool key v
wait_for 15 "the recording heard" tone_since "$mark"
sleep 2
mark=$(samples)
xdotool key c
wait_for 30 "the comparison heard" tone_since "$mark"
echo "voice recorded, heard and compared"

# The information page, then back.
sleep 3
before=$(viewer)
click 888 73
wait_for 30 "the information page" viewer_changed_from "$before"
sleep 2
info=$(viewer)
click 381 73
wait_for 30 "the page before the information page" viewer_changed_from "$info"
echo "information page shown, then back"
sleep 2

# Print to a PDF file: the dialog offers "Print to File (PDF)" when there is no
# printer; its output file field answers to Alt+F, Return prints.
click 462 73
wait_for 30 "the print dialog" window_count 2
sleep 1
xdotool key alt+f sleep 0.3 key ctrl+a sleep 0.2 type --delay 20 "$typed"
sleep 0.5
xdotool key Return
wait_for 60 "the PDF file" test -s "$pdf"
wait_for 10 "the print dialog to close" window_count 1
sleep 3
head -c 5 "$pdf" | grep -q '%PDF-' || { echo "$pdf is not a PDF file"; exit 1; }
[ -z "$(ls -A "$work/out")" ] || { echo "written where the name field pointed: $(ls -A "$work/out")"; exit 1; }
echo "printed $(stat -c %s "$pdf") bytes"

# The page setup dialog, closed with Escape.
click 438 73
wait_for 30 "the page setup dialog" window_count 2
sleep 1
xdotool key Escape
wait_for 10 "the page setup dialog to close" window_count 1
echo "page setup dialog opened and closed"
sleep 1

# The about box, closed with its FERMER button.
click 921 73
wait_for 30 "the about box" window_count 2
box=$(windows | grep -vx "$main" | head -n 1)
sleep 2
eval "$(xdotool getwindowgeometry --shell "$box")"
click $(( X + 260 )) $(( Y + 188 ))
wait_for 15 "the about box to close" window_count 1
echo "about box opened and closed"
sleep 2

# Quit.
click 987 73
clicked=$(now_ms)
wait_for 30 "the station to end" bash -c "! kill -0 $app 2>/dev/null"
echo "ended $(( $(now_ms) - clicked )) ms after the quit click"
app=
# strace ends with the last of the station's processes.
wait_for 30 "the page renderers to end" bash -c "! kill -0 $tracer 2>/dev/null"
wait "$tracer" && status=0 || status=$?
tracer=
[ "$status" -eq 0 ] || { echo "exit status $status"; tail -n 20 "$work/station.log"; exit 1; }

# The folder picker: the course's folder typed in its file name field.
(cd "$work" && exec "${traced[@]}" "$work/trace-picker.log" "$program" --choose-folder) \
  >"$work/station-picker.log" 2>&1 &
tracer=$!
wait_for 20 "the station under strace" station_found
wait_for 60 "the folder picker" window_count 1
sleep 2
xdotool key ctrl+a sleep 0.2 type --delay 20 "$content"
sleep 0.5
xdotool key Return
chosen() { xdotool search --onlyvisible --pid "$app" --name Anglais >/dev/null 2>&1; }
wait_for 60 "the main window on the chosen folder" chosen
wait_for 10 "the folder picker to close" window_count 1
sleep 3
click 987 73
wait_for 30 "the station to end" bash -c "! kill -0 $app 2>/dev/null"
app=
wait_for 30 "the page renderers to end" bash -c "! kill -0 $tracer 2>/dev/null"
wait "$tracer" && status=0 || status=$?
tracer=
[ "$status" -eq 0 ] || { echo "exit status $status"; tail -n 20 "$work/station-picker.log"; exit 1; }
echo "started through the folder picker, then quit"

home_listing >"$work/home.after"
listing "$content" >"$work/content.after"
failed=0
diff -u "$work/home.before" "$work/home.after" || { echo "HOME was changed"; failed=1; }
diff -u "$work/content.before" "$work/content.after" || { echo "the content was changed"; failed=1; }
python3 "$here/written_paths.py" "$work/trace.log" "$content" "$pdf" "$TMPDIR" \
  "$XDG_RUNTIME_DIR" || failed=1
python3 "$here/written_paths.py" "$work/trace-picker.log" "$work" "$pdf" "$TMPDIR" \
  "$XDG_RUNTIME_DIR" || failed=1
exit "$failed"
