#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The longest UI-thread stall of the station on large contents, one process
# each, under Xvfb at 1024x768: a cue file at the 4 MiB limit with the most
# ids (and a page holding all of them), 5,000 albums, a 50 MB home page.
# Goal: under 50 ms each. Usage: run-stall-bench.sh <bench_stall> <demo> <work>
set -euo pipefail
program=$(realpath "$1") demo=$(realpath "$2") work=$3
rm -rf "$work/stall"
mkdir -p "$work/stall"
work=$(realpath "$work/stall")
export XDG_RUNTIME_DIR=$(mktemp -d) # a session has one
unset QTWEBENGINE_CHROMIUM_FLAGS QT_QPA_PLATFORM
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
sound=$(find "$demo" -name '*.mp3' | sort | head -n 1)

# Cues: as many as fit in 4 MiB, each with an id, and the album's page
# holding an element for each.
mkdir -p "$work/cues/01 Cues"
cp "$sound" "$work/cues/01 Cues/Cues.mp3"
python3 - "$work/cues/01 Cues" <<'PY'
import sys
folder = sys.argv[1]
limit = 4 * 1024 * 1024
parts, size, n = ["WEBVTT\n\n"], 8, 0
while True:
    cue = f"c{n}\n00:00:00.000 --> 00:00:00.001\nx\n\n"
    if size + len(cue) > limit:
        break
    parts.append(cue)
    size += len(cue)
    n += 1
open(f"{folder}/Cues.vtt", "w").write("".join(parts))
open(f"{folder}/index.htm", "w").write(
    "<html><body>" + "".join(f"<p id='c{i}'>x</p>" for i in range(n)) + "</body></html>")
print(f"cue file: {size} bytes, {n} ids")
PY
printf '[General]\r\npage_accueil=\r\n' >"$work/cues/lurn.ini"

# 5,000 albums, each with its sound and a small page.
mkdir -p "$work/albums"
for i in $(seq -w 1 5000); do
  mkdir "$work/albums/$i Album"
  ln -s "$sound" "$work/albums/$i Album/Album $i.mp3"
done
printf '[General]\r\npage_accueil=\r\n' >"$work/albums/lurn.ini"

# A home page of 50 MB.
mkdir -p "$work/page"
python3 - "$work/page/accueil.htm" <<'PY'
import sys
row = "<p>Listen and repeat: the quick brown fox jumps over the lazy dog.</p>\n"
with open(sys.argv[1], "w") as f:
    f.write("<html><body>")
    f.write(row * (50 * 1000 * 1000 // len(row)))
    f.write("</body></html>")
PY
printf '[General]\r\npage_accueil=accueil.htm\r\n' >"$work/page/lurn.ini"

. "$(dirname "$0")/../tests/e2e/headless.sh"
xvfb_pid=
trap 'stop_headless; rm -rf "$XDG_RUNTIME_DIR"' EXIT
start_xvfb "$work/screen" 900
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
for content in cues albums page; do
  for run in 1 2 3; do
    echo "$content, run $run: $("$program" "$work/$content" 2>/dev/null | tr '\n' ' ')"
  done
done
