#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the workshop's window and then the station (see atelier.sh): the
lessons given on the command line are timed, the course exported with its
button and the folder typed into Qt's file dialog, the check read in the window;
`vellacor --check` on the folder; then the station plays each lesson and, at
the middle of each line's cue (dated from the first sound heard on the null
sink), the row marked on the page is found by its colour: one row per line,
moving down one row each time from the first.
Usage: atelier.py <vellacor-atelier> <vellacor> <work folder> [shifted]"""
import glob
import os
import re
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_tree import screen_reader_on, station, stop, text_of, wait_for, walk  # noqa: E402
from heard import BLOCK, RATE, Onsets  # noqa: E402

# The exported page's look of the line being heard (.vellacor-cue-playing).
MARKED = (0xff, 0xe9, 0x8a)
WIDTH, HEIGHT = 1024, 768
LESSONS = [("Greetings", "greetings"), ("Weather", "weather")]
failures = []


def check(what, ok, detail=""):
    print(f"{what}: {'ok' if ok else 'FAIL'}{' (' + detail + ')' if detail else ''}", flush=True)
    if not ok:
        failures.append(what)
    return ok


def xdo(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=20)


def click(button):
    """A click at the middle of a control, where the screen shows it."""
    box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdo("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")


def screenshot(path):
    """The screen's pixels, RGB, row after row."""
    subprocess.run(["import", "-window", "root", "-depth", "8", f"rgb:{path}"], check=True,
                   timeout=20)
    with open(path, "rb") as f:
        return f.read()


def marked_bands(pixels):
    """The runs of screen rows that hold the marked colour (more than 20
    pixels of it), as (first row, last row)."""
    want = bytes(MARKED)
    bands = []
    for y in range(HEIGHT):
        row = pixels[y * WIDTH * 3:(y + 1) * WIDTH * 3]
        count = sum(1 for x in range(0, len(row), 3) if row[x:x + 3] == want)
        if count > 20:
            if bands and bands[-1][1] == y - 1:
                bands[-1][1] = y
            else:
                bands.append([y, y])
    return [tuple(b) for b in bands]


def cues(path):
    """A WebVTT file's cues as (id, start, end) in seconds."""
    def seconds(stamp):
        h, m, s = (["0"] + stamp.split(":"))[-3:]
        return int(h) * 3600 + int(m) * 60 + float(s)
    out = []
    with open(path, encoding="utf-8") as f:
        blocks = f.read().replace("\r\n", "\n").split("\n\n")
    for block in blocks:
        lines = block.strip().split("\n")
        for i, line in enumerate(lines):
            if "-->" in line:
                start, end = [seconds(t.split()[0]) for t in line.split("-->")]
                out.append((lines[i - 1] if i > 0 else "", start, end))
                break
    return out


def write_rotated(path, timed):
    """The cues with each id moved to the next line's times (the last line's
    id on the first line): a cue file that disagrees with the sound."""
    ids = [c[0] for c in timed]
    ids = ids[-1:] + ids[:-1]

    def stamp(t):
        return f"{int(t // 3600):02d}:{int(t % 3600 // 60):02d}:{t % 60:06.3f}"
    with open(path, "w", encoding="utf-8") as f:
        f.write("WEBVTT\n\n")
        for cue_id, (_old, start, end) in zip(ids, timed):
            f.write(f"{cue_id}\n{stamp(start)} --> {stamp(end)}\nx\n\n")


class Capture:
    """The null sink's monitor being recorded into `path` (s16le stereo)."""

    def __init__(self, path):
        self.path = path
        self.proc = subprocess.Popen(
            ["parecord", "-d", "capture.monitor", "--latency-msec=20", "--raw",
             "--format=s16le", f"--rate={RATE}", "--channels=2", path])
        wait_for("the recorder's first data", lambda: os.path.exists(path) and os.path.getsize(path),
                 5)

    def frames(self):
        return os.path.getsize(self.path) // 4

    def onset(self, start, limit):
        """The frame where the first sound after 200 ms of silence starts,
        looking from frame `start` on, for at most `limit` seconds."""
        import array
        onsets, pos = Onsets(), start
        deadline = time.monotonic() + limit
        with open(self.path, "rb") as f:
            while time.monotonic() < deadline:
                if self.frames() < pos + BLOCK:
                    time.sleep(0.005)
                    continue
                f.seek(pos * 4)
                data = array.array("h")
                data.frombytes(f.read(BLOCK * 4))
                if onsets.feed(max(abs(v) for v in data[0::2])):
                    return pos
                pos += BLOCK
        return None

    def wait_until(self, frame, limit):
        deadline = time.monotonic() + limit
        while self.frames() < frame and time.monotonic() < deadline:
            time.sleep(0.003)
        return self.frames() >= frame

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=5)


def workshop(program, work, course):
    """The window: both lessons timed, the export, the check read there."""
    lessons = [f"{work}/lessons/Greetings.wav", f"{work}/lessons/Weather.m4a"]
    with open(f"{work}/atelier.log", "w") as log:
        proc = subprocess.Popen([program, *lessons], cwd=work, stdout=log,
                                stderr=subprocess.STDOUT)
    try:
        app = wait_for("the workshop on the accessibility bus", lambda: station(proc.pid), 15)

        def node(role, name):
            for r, n, _d, found in walk(app):
                if r == role and n == name:
                    return found
            return None

        def timed():
            lessons = node("list", "Leçons du cours")
            lines = [n for r, n, _d, _node in walk(lessons)[1:] if r == "list item"]
            done = [n for n in lines if re.search(r"\(\d+ lignes\)$", n)]
            return len(lines) == 2 and len(done) == 2 and lines
        began = time.monotonic()
        shown = wait_for("both lessons timed in the course's list", timed, 30)
        print(f"timed in {time.monotonic() - began:.1f} s: {shown}")
        check("the window's lessons", shown == ["1. Greetings (4 lignes)", "2. Weather (3 lignes)"],
              repr(shown))
        # The teacher's click on « Exporter le cours… ».
        click(node("push button", "Exporter le cours…"))
        dialog = wait_for("the export's folder dialog",
                          lambda: node("dialog", "Exporter le cours dans le dossier"), 10)
        # The folder typed into the dialog's line (Qt's own dialog), then Entrée.
        time.sleep(0.3)
        entry = next(found for r, _n, _d, found in walk(dialog) if r == "text")
        entry.queryComponent().grabFocus()
        xdo("key", "ctrl+a")
        xdo("type", "--delay", "5", course)
        xdo("key", "Return")
        began = time.monotonic()

        # The check's report, in the tab the export brings forward.
        def exported():
            report = text_of(node("text", "Vérification du cours"))
            return "Résultat :" in report and report
        report = wait_for("the check's report in the window", exported, 30)
        print(f"exported and checked in {time.monotonic() - began:.1f} s")
        with open(f"{work}/report.txt", "w") as f:
            f.write(report)
        result = [line for line in report.splitlines() if line.startswith("Résultat :")]
        check("the window's check", "Problèmes : aucun" in report and
              result[0].startswith("Résultat : prêt"), result[0])
    except BaseException:
        # What the window showed, for the analysis of a failure.
        subprocess.run(["import", "-window", "root", f"{work}/atelier-failed.png"], timeout=20)
        with open(f"{work}/atelier-tree.txt", "w") as dump:
            for r, n, _d, _node in walk(station(proc.pid)) if station(proc.pid) else []:
                dump.write(f"{r}\t{n}\n")
        raise
    finally:
        stop(proc)


def station_marks(program, work, course, timings):
    """The station on the course: each lesson played, its marks seen."""
    capture = Capture(f"{work}/heard.raw")
    with open(f"{work}/station.log", "w") as log:
        proc = subprocess.Popen([program, course], cwd=work, stdout=log,
                                stderr=subprocess.STDOUT)
    try:
        wait_for("the station's window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)],
            capture_output=True, timeout=10).returncode == 0, 15)
        time.sleep(1.5)
        for number, (title, starts, timed) in enumerate(timings):
            at = capture.frames()
            if number == 0:
                xdo("mousemove", "100", "180", "click", "1")  # the list's first title
            else:
                xdo("key", "Down")  # the next album, from its start
            first = capture.onset(at, 8)
            if not check(f"{title}: its first sound heard", first is not None):
                continue
            centres = []
            for index, (cue_id, start, end) in enumerate(timed):
                # The recording's time of a frame heard, from the first line's start.
                def heard(frame):
                    return starts[0] + (frame - first) / RATE
                middle = (start + end) / 2
                capture.wait_until(first + int((middle - starts[0]) * RATE), end - start + 5)
                before = heard(capture.frames())
                pixels = screenshot(f"{work}/screen.rgb")
                after = heard(capture.frames())
                bands = marked_bands(pixels)
                inside = start + 0.1 <= before and after <= end - 0.1
                check(f"{title} {cue_id}: seen at {before:.2f}-{after:.2f} s within its cue "
                      f"{start:.2f}-{end:.2f} s", inside)
                if check(f"{title} {cue_id}: one row marked", len(bands) == 1, repr(bands)):
                    centres.append((bands[0][0] + bands[0][1]) / 2)
                else:
                    centres.append(None)
                    subprocess.run(["convert", "-size", f"{WIDTH}x{HEIGHT}", "-depth", "8",
                                    f"rgb:{work}/screen.rgb", f"{work}/{title}-{cue_id}.png"],
                                   timeout=20)
            if None in centres:
                continue
            steps = [b - a for a, b in zip(centres, centres[1:])]
            even = all(s > 0 for s in steps) and max(steps) - min(steps) <= 6
            # As many rows marked as the page has lines, one after the other,
            # evenly spaced: each line's own row, starting at the first.
            check(f"{title}: the mark moves down one row per line", even,
                  f"rows centred at {centres}")
    finally:
        stop(proc)
        capture.stop()


def main():
    atelier, vellacor, work = sys.argv[1:4]
    shifted = sys.argv[4:5] == ["shifted"]
    course = f"{work}/course"
    screen_reader_on()
    workshop(atelier, work, course)

    result = subprocess.run([vellacor, "--check", course], capture_output=True, text=True,
                            timeout=30)
    check("vellacor --check on the exported folder", result.returncode == 0,
          f"status {result.returncode}" if result.returncode == 0 else
          f"status {result.returncode}: {result.stdout[-800:]}{result.stderr[-400:]}")

    timings = []
    for (title, lesson), folder in zip(LESSONS, sorted(glob.glob(f"{course}/0[12] *"))):
        vtt = glob.glob(f"{folder}/*.vtt")
        page = os.path.join(folder, "index.htm")
        if not check(f"{title}: exported as {os.path.basename(folder)} with its cues",
                     os.path.basename(folder) == f"0{len(timings) + 1} {title}" and len(vtt) == 1
                     and os.path.isfile(page)):
            continue
        timed = cues(vtt[0])
        with open(f"{work}/parts/{lesson}.starts") as f:
            starts = [float(v) for v in f.read().split()]
        with open(page, encoding="utf-8") as f:
            rows = re.findall(r'<tr id="([^"]+)"', f.read())
        check(f"{title}: the page's rows are the cues", rows == [c[0] for c in timed],
              f"{rows} / {[c[0] for c in timed]}")
        off = [round(c[1] - s, 2) for c, s in zip(timed, starts)]
        check(f"{title}: each cue starts where its line is said",
              len(timed) == len(starts) and all(abs(d) <= 0.35 for d in off), f"offsets {off}")
        if shifted and not timings:
            write_rotated(vtt[0], timed)
            print(f"{title}: its cue file rewritten with each id on the next line's times")
        timings.append((title, starts, timed))
    station_marks(vellacor, work, course, timings)
    if failures:
        sys.exit(f"{len(failures)} check(s) failed: {failures}")
    print("the workshop's course plays with its lines marked")


if __name__ == "__main__":
    main()
