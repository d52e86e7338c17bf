# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash

# Sourced by the workshop's end-to-end check and the teacher's timed run:
# lessons spoken by espeak-ng, with their texts and the times of their lines.

# speak <folder> <lesson> <line>...: each line said by espeak-ng (22.05 kHz
# mono), 0.9 s of silence before, between and after the lines; "Name: " at a
# line's start is the speaker (not said). Two marks a real recording has:
# " | " within a line is a 1.1 s pause inside the sentence (a breath), and
# "~" before a line a 0.25 s noise (a cough) in the middle of the pause before
# it. Writes <folder>/<lesson>.wav, <lesson>.txt (the lines as a teacher types
# them) and <lesson>.starts (where each line's words start, in seconds).
speak() {
  local dir=$1 lesson=$2 at=0.9 i=0 line words part
  shift 2
  mkdir -p "$dir/parts"
  : >"$dir/$lesson.txt"
  : >"$dir/$lesson.starts"
  sox -n -r 22050 -c 1 "$dir/parts/pause.wav" trim 0 0.9
  sox -n -r 22050 -c 1 "$dir/parts/breath.wav" trim 0 1.1
  sox -n -r 22050 -c 1 "$dir/parts/half.wav" trim 0 0.325
  sox -n -r 22050 -c 1 "$dir/parts/cough.wav" synth 0.25 pinknoise vol 0.5
  local all=("$dir/parts/pause.wav")
  for line in "$@"; do
    if [ "${line#\~}" != "$line" ]; then
      line=${line#\~}
      # The pause before it becomes 0.325 s, the noise, 0.325 s.
      unset 'all[-1]'
      all+=("$dir/parts/half.wav" "$dir/parts/cough.wav" "$dir/parts/half.wav")
    fi
    words=${line#*: }
    [ "$words" != "$line" ] || words=$line
    local pieces=()
    IFS='|' read -r -a pieces <<<"$words"
    echo "$at" >>"$dir/$lesson.starts"
    for part in "${pieces[@]}"; do
      i=$((i + 1))
      espeak-ng -v en-gb -s 150 -w "$dir/parts/$lesson-$i-raw.wav" "$part"
      # espeak-ng's own silence at both ends taken away, so the starts are known.
      sox "$dir/parts/$lesson-$i-raw.wav" "$dir/parts/$lesson-$i.wav" \
        silence 1 0.01 1% reverse silence 1 0.01 1% reverse
      at=$(awk -v a="$at" -v d="$(soxi -D "$dir/parts/$lesson-$i.wav")" 'BEGIN { print a + d }')
      all+=("$dir/parts/$lesson-$i.wav" "$dir/parts/breath.wav")
      at=$(awk -v a="$at" 'BEGIN { print a + 1.1 }')
    done
    # The last breath is the pause after the line.
    unset 'all[-1]'
    all+=("$dir/parts/pause.wav")
    at=$(awk -v a="$at" 'BEGIN { print a - 1.1 + 0.9 }')
    printf '%s\n' "${line// | / }" >>"$dir/$lesson.txt"
  done
  sox "${all[@]}" "$dir/$lesson.wav"
}
