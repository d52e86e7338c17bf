# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Marks and waits on the null sink's recording, for the scripts that type keys
# and listen (sourced after start_capture "$raw" ...).

# Marks what has been captured so far, in frames (left and right: 4 bytes).
mark() { echo $(($(stat -c %s "$raw") / 4)); }
marks=()
note() { marks+=("$1:$(mark)"); }
# What each key and wait did, in frames of the recording, for the analysis of
# a failure: "key <name> <frame> <frame after xdotool>" and
# "wait <frame> <skip> <count> -> <reply>".
trace="${raw%.raw}.waits"
: >"$trace"
# key <name> <keys...>: notes the moment, then types the keys.
key() {
  note "$1"
  local name=$1 at=${marks[-1]##*:}
  shift
  xdotool key "$@"
  echo "key $name $at $(mark)" >>"$trace"
}

# onsets <count> <skip> <limit> [now]: waits until <count> burst onsets (sound
# after at least 200 ms of silence; with "now", sound right at the start counts
# too) have been recorded from <skip> seconds after now on, at most <limit>
# seconds. A missing onset shows in the analysis. One
# watcher process answers every wait, so that no start of it delays a key; the
# caller's exit trap kills it ($watch_PID).
coproc watch { python3 "$(dirname "${BASH_SOURCE[0]}")/heard.py" watch "$raw"; }
onsets() {
  local reply at
  at=$(mark)
  echo "$at $2 $1 $3 ${4:-}" >&"${watch[1]}"
  read -r -t "$(($3 + 10))" reply <&"${watch[0]}" || reply='no answer'
  echo "wait $at $2 $1 -> $reply at $(mark)" >>"$trace"
  [ "${reply%% *}" = ok ] || echo "no burst onset heard within $3 s ($reply, at $(mark))"
}
