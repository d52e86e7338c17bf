#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the recordings of the workshop's media tests (tests/fixtures/atelier)
# with sox and ffmpeg. Each holds a 440 Hz sine at half of full scale (RMS
# 0.354), the same in every channel, for 1.5 s:
#   tone.wav          11025 Hz mono, 16 bits
#   tone.flac         22050 Hz stereo
#   tone.ogg          Ogg Vorbis, 44100 Hz stereo
#   tone.opus         Ogg Opus, 48000 Hz stereo
#   tone.m4a          AAC in MP4, 44100 Hz stereo, its index in front
#   titled.mp3        22050 Hz mono 32 kbit/s, title tag "Leçon un : le marché"
# and what the workshop must refuse:
#   cut.wav           tone.wav cut at half its length (the header says 1.5 s)
#   cut.m4a           an MP4 whose index is at the end, cut at half (index lost)
#   cut-front.m4a     tone.m4a cut at half (index says 1.5 s, half the data)
#   text.mp3          a text file named .mp3
#   nosound.mka       a Matroska file holding only subtitles
#   speech.txt        no recording's name at all
# Deterministic (bit-exact muxing, no encoder tags).
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/atelier"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

ff() { command ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
exact=(-map_metadata -1 -fflags +bitexact -flags:a +bitexact)

# $1 rate, $2 channels: the tone as 16-bit WAV in $work/tone-$1-$2.wav
tone() {
    command sox -R -V1 -n -r "$1" -c "$2" -b 16 "$work/tone-$1-$2.wav" synth 1.5 sine 440 vol 0.5
}
# Keeps the first half of $1's bytes in $2.
cut_half() {
    head -c "$(($(stat -c %s "$1") / 2))" "$1" >"$2"
}

tone 11025 1
tone 22050 2
tone 44100 2
tone 48000 2

cp "$work/tone-11025-1.wav" "$out/tone.wav"
ff -i "$work/tone-22050-2.wav" "${exact[@]}" -c:a flac "$out/tone.flac"
ff -i "$work/tone-44100-2.wav" "${exact[@]}" -c:a libvorbis -q:a 0 "$out/tone.ogg"
ff -i "$work/tone-48000-2.wav" "${exact[@]}" -c:a libopus -b:a 32k "$out/tone.opus"
ff -i "$work/tone-44100-2.wav" "${exact[@]}" -c:a aac -b:a 48k -movflags +faststart "$out/tone.m4a"
command sox -R -V1 "$work/tone-22050-2.wav" -c 1 "$work/titled.wav"
command lame --quiet --noreplaygain -b 32 -m m --tt "Leçon un : le marché" --id3v2-only \
    "$work/titled.wav" "$out/titled.mp3"

cut_half "$out/tone.wav" "$out/cut.wav"
ff -i "$work/tone-44100-2.wav" "${exact[@]}" -c:a aac -b:a 48k "$work/back.m4a"
cut_half "$work/back.m4a" "$out/cut.m4a"
cut_half "$out/tone.m4a" "$out/cut-front.m4a"
printf 'Bonjour, ceci est un texte et non un enregistrement.\n' >"$out/text.mp3"
printf 'Hello, this is the lesson text.\n' >"$out/speech.txt"
printf '1\n00:00:00,000 --> 00:00:01,000\nHello.\n' >"$work/line.srt"
ff -i "$work/line.srt" "${exact[@]}" -c:s srt "$out/nosound.mka"
