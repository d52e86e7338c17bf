#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the demo content folder (default: demo/ beside tools/): settings
# file, pages and pictures from make_demo.py, and one spoken MP3 per album
# (espeak-ng voices, joined with sox, encoded by lame: mono 22.05 kHz 32 kbps)
# with its transcript's cues (a WebVTT file timed from each line's length).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
demo="${1:-$here/../demo}"
for tool in espeak-ng sox lame python3; do
  command -v "$tool" >/dev/null || { echo "make_demo: $tool is missing (tools/install-deps.sh test)" >&2; exit 1; }
done

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$demo"

python3 "$here/make_demo.py" scripts "$demo" "$tmp"

: > "$tmp/durations.txt"
: > "$tmp/lines.txt"
for script in "$tmp"/[0-9]*.txt; do
  IFS='|' read -r folder sound < "$script"
  parts=()
  n=0
  while IFS='|' read -r voice pause text; do
    n=$((n + 1))
    espeak-ng -v "$voice" -s 140 -g 1 -w "$tmp/line$n.wav" "$text"
    echo "$folder|$n|$(soxi -D "$tmp/line$n.wav")" >> "$tmp/lines.txt"
    sox -D -n -r 22050 -c 1 -b 16 "$tmp/pause$n.wav" trim 0 "$pause"
    parts+=("$tmp/line$n.wav" "$tmp/pause$n.wav")
  done < <(tail -n +2 "$script")
  sox -D -n -r 22050 -c 1 -b 16 "$tmp/lead.wav" trim 0 0.5
  sox -D "$tmp/lead.wav" "${parts[@]}" "$tmp/album.wav"
  echo "$folder|$(soxi -D "$tmp/album.wav")" >> "$tmp/durations.txt"
  mkdir -p "$demo/$folder"
  # one sound per album folder: drop an older one whatever its letter case
  find "$demo/$folder" -maxdepth 1 -type f -iname '*.mp3' -delete
  lame --quiet -m m -b 32 --tt "${sound%.*}" --ta "Vellacor" --tl "Vellacor English" \
    "$tmp/album.wav" "$demo/$folder/$sound"
  rm -f "$tmp"/line*.wav "$tmp"/pause*.wav
done

python3 "$here/make_demo.py" content "$demo" "$tmp"
du -sh "$demo"
