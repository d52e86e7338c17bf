# Marks and waits on the null sink's recording, for the scripts that type keys
# and listen (sourced after start_capture "$raw" ...).

# Marks what has been captured so far, in frames (left and right: 4 bytes).
mark() { echo $(($(stat -c %s "$raw") / 4)); }
marks=()
note() { marks+=("$1:$(mark)"); }
# key <name> <keys...>: notes the moment, then types the keys.
key() {
  note "$1"
  shift
  xdotool key "$@"
}

# onsets <count> <skip> <limit> [now]: waits until <count> burst onsets (sound
# after at least 200 ms of silence; with "now", sound right at the start counts
# too) have been recorded from <skip> seconds after now on, at most <limit>
# seconds. A missing onset shows in the analysis. One
# watcher process answers every wait, so that no start of it delays a key; the
# caller's exit trap kills it ($watch_PID).
coproc watch { python3 "$(dirname "${BASH_SOURCE[0]}")/heard.py" watch "$raw"; }
onsets() {
  local reply
  echo "$(mark) $2 $1 $3 ${4:-}" >&"${watch[1]}"
  read -r -t "$(($3 + 10))" reply <&"${watch[0]}" || reply='no answer'
  [ "$reply" = ok ] || echo "no burst onset heard within $3 s ($reply, at $(mark))"
}
