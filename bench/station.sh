# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the benchmarks that run the real station (sourced, not run):
# its content folder, a user's session environment, start and quit.
# The caller sets `here` (this folder), `program` and `startup` (the station
# and bench_startup), and sources tests/e2e/headless.sh first.

# bench_content <folder> <seconds>: the demo's pages and one album, "01
# Listening", holding a <seconds> long MP3 (VBR, LAME -V 4, 44.1 kHz stereo):
# pink noise left, a tone whose pitch wanders right, both from the first
# sample. Made once; sets `mp3`.
bench_content() {
  local content=$1 seconds=$2
  mp3="$content/01 Listening/Listening.mp3"
  [ -s "$mp3" ] && return
  rm -rf "$content"
  mkdir -p "$content/01 Listening"
  cp -r "$here/../demo/_images" "$here/../demo/"*.htm "$here/../demo/fond.bmp" \
    "$here/../demo/lurn.ini" "$content/"
  cp "$here/../demo/01 Greetings/index.htm" "$content/01 Listening/"
  sox -R -V1 -n -r 44100 -c 2 -b 16 -t wav - synth "$seconds" pinknoise sine 220-880 gain -10 |
    lame --quiet -V 4 - "$mp3.part"
  mv "$mp3.part" "$mp3"
}

# bench_session <work folder> <content folder> [user]: once the sound server
# and the screen run, every program gets a user's session environment and
# nothing else: no engine flags, no Qt platform, no audio driver chosen. The
# sound server is found where a session has it, in the runtime folder. As
# root, Chromium refuses to start with its sandbox: that one variable cannot
# be avoided. Given a user (the caller being root), every program runs as
# that user instead (setpriv: same session, no change of priority), which
# owns the home and the runtime folder; then no variable is added. Sets
# `user_env`, `launch` (the station's command prefix) and `sandbox_note`.
bench_session() {
  local work=$1 content=$2 user=${3:-} as=()
  mkdir -p "$work/home" "$work/run/pulse"
  chmod 700 "$work/run"
  ln -sfn "${PULSE_SERVER#unix:}" "$work/run/pulse/native"
  if [ -n "$user" ]; then
    chown -R "$user:" "$work/home" "$work/run"
    as=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups)
  fi
  user=${user:-$(id -un)}
  user_env=(HOME="$work/home" USER="$user" LOGNAME="$user" SHELL=/bin/bash
    PATH=/usr/local/bin:/usr/bin:/bin LANG="${LANG:-C.UTF-8}" DISPLAY="$DISPLAY"
    XDG_RUNTIME_DIR="$work/run")
  sandbox_note=''
  if [ "$(id -u "$user")" -eq 0 ]; then
    user_env+=(QTWEBENGINE_DISABLE_SANDBOX=1)
    sandbox_note="Run as root: QTWEBENGINE_DISABLE_SANDBOX=1 is set (Chromium will not start as root with its sandbox)."
  fi
  launch=("${as[@]}" env -i -C "$content" "${user_env[@]}")
}

# value <file> <name>: the figure a helper printed as "name value".
value() { sed -n "s/^$2 //p" "$1" 2>/dev/null | tail -n 1; }

# start_station <output prefix>: launches the station as a user's shell does
# and waits until its home page is painted; sets `app`.
start_station() {
  local launched=${EPOCHREALTIME/,/.} # seconds, with a point whatever the locale
  "${launch[@]}" "$program" </dev/null >"$1.log" 2>&1 &
  app=$!
  "$startup" "$app" "$launched" 320 100 640 630 60 >"$1.start" ||
    { echo "the station did not paint its home page"; cat "$1.log"; exit 1; }
}

# quit_station: the quit button, then nothing of its process tree may remain.
quit_station() {
  xdotool mousemove 987 73 click 1
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill "$app" 2>/dev/null && echo "the station was still running 10 s after the quit button"
  wait "$app" 2>/dev/null || true
  for p in $tree_pids; do kill "$p" 2>/dev/null || true; done
  app='' tree_pids=''
}
