#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Soak of the sentence scan outside CI: random speech-like minutes (12 noise
# bursts with a syllable rhythm, pauses of 0.15 to 1.55 s filled with noise at
# -75 to -31 dBFS), at 22.05, 32, 44.1 or 48 kHz, encoded by LAME in mono, joint
# stereo or stereo, CBR 32 to 288 kbit/s or VBR V0 to V9, with CRC or a tag at
# times; each file's points by the scan against a full decode (bench_sentences).
# Files whose points differ are kept as differ-N.mp3 in the working folder.
# Usage: soak-sentences.sh <bench_sentences binary> [last file] [first file]
# (run it in an empty folder; files 1 to 120 take about 10 minutes).
set -u
bench=$(realpath "$1") n=${2:-120}
same=0 differ=0 fell=0
for i in $(seq "${3:-1}" "$n"); do
  RANDOM=$((i * 7919))
  rate=$(( (RANDOM % 4) ))
  rates=(22050 32000 44100 48000); r=${rates[$rate]}
  floor=$(( -75 + RANDOM % 45 ))      # -75 .. -31 dBFS noise in the pauses
  parts=()
  for k in $(seq 12); do
    b=$(awk -v x=$RANDOM 'BEGIN{printf "%.2f", 0.6 + (x % 250) / 100}')
    p=$(awk -v x=$RANDOM 'BEGIN{printf "%.2f", 0.15 + (x % 140) / 100}')
    sox -R -V1 -n -r $r -c 1 -b 16 b$k.wav synth $b whitenoise gain -$((6 + RANDOM % 14)) tremolo $((3 + RANDOM % 4)) 80 fade t 0.01 $b 0.01
    sox -R -V1 -n -r $r -c 1 -b 16 p$k.wav synth $p whitenoise gain $floor
    parts+=(b$k.wav p$k.wav)
  done
  sox -R -V1 "${parts[@]}" one.wav
  case $((RANDOM % 4)) in
    0) enc=(-m m -b $((32 + 16 * (RANDOM % 5)))) ;;
    1) enc=(-m j -V $((RANDOM % 10))) ;;
    2) enc=(-m s -b $((64 + 32 * (RANDOM % 8)))) ;;
    3) enc=(-m j -b 128 -p) ;;
  esac
  [ $((RANDOM % 3)) -eq 0 ] && enc+=(-t)
  if [ "${enc[1]}" = m ]; then sox -R -V1 one.wav -c 1 in.wav; else sox -R -V1 one.wav -c 2 in.wav; fi
  lame --quiet --noreplaygain "${enc[@]}" in.wav f.mp3 2>/dev/null || { echo "$i: lame refused ${enc[*]}"; continue; }
  out=$("$bench" f.mp3 1 2>&1)
  pts=$(echo "$out" | grep '^points')
  if echo "$pts" | grep -q 'the same'; then same=$((same + 1)); else differ=$((differ + 1)); echo "$i: rate $r floor $floor enc ${enc[*]}: $pts"; cp f.mp3 differ-$i.mp3; fi
  echo "$i: $r Hz floor $floor dB ${enc[*]}: $(echo "$out" | grep -E '^sentence scan|^full decode' | tr -s ' ' | cut -d' ' -f3 | tr '\n' ' ') $(echo "$pts" | cut -c1-60)" >> log.txt
done
echo "same $same, differ $differ of $n"
