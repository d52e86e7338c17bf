# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The dictation end to end on the demo's first lesson: the title clicked, D,
a sentence typed with xdotool (an accented letter among it), Entrée, the marks
checked by their colours on the screen, every sentence gone through, and the
score line read as a screen reader reads it.
Usage: dictation.py <vellacor> <content folder> <work folder>"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_tree import screen_reader_on, station, stop, wait_for, walk  # noqa: E402

GREEN, RED, ORANGE = (0, 100, 0), (192, 0, 0), (255, 179, 71)


def xdo(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=20)


def colours(path, top):
    """How many pixels of each mark's colour the screen shows below `top`."""
    subprocess.run(["import", "-window", "root", "-depth", "8", path], check=True, timeout=30)
    with open(path, "rb") as f:
        data = f.read()
    # P6, width, height, 255, then the pixels.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1
    width, height = int(fields[1]), int(fields[2])
    counts = {GREEN: 0, RED: 0, ORANGE: 0}
    for y in range(top, height):
        row = data[at + y * width * 3: at + (y + 1) * width * 3]
        for x in range(0, len(row), 3):
            pixel = (row[x], row[x + 1], row[x + 2])
            if pixel in counts:
                counts[pixel] += 1
    return counts


def cue_count(content):
    lesson = os.path.join(content, "01 Greetings", "Hello and Goodbye.vtt")
    with open(lesson, encoding="utf-8") as f:
        return sum(1 for line in f if "-->" in line)


def main():
    program, content, work = sys.argv[1:4]
    screen_reader_on()
    with open(f"{work}/vellacor.log", "w") as log:
        proc = subprocess.Popen([program], cwd=content, stdout=log, stderr=subprocess.STDOUT)
    try:
        app = wait_for("the station on the accessibility bus", lambda: station(proc.pid), 20)

        def node(what, test, seconds=10):
            def probe():
                for r, n, _d, found in walk(app):
                    if test(r, n):
                        return found
                return None
            return wait_for(what, probe, seconds)

        def said(prefix, seconds=10):
            return node(f"a label reading \"{prefix}…\"",
                        lambda r, n: r == "label" and n.startswith(prefix), seconds).name

        time.sleep(1)
        xdo("mousemove", "100", "180", "click", "1")  # the first lesson plays
        # D does nothing until the lesson's cues are read: pressed until the
        # dictation's field shows.
        def started():
            xdo("key", "d")
            time.sleep(0.5)
            return any(n == "Écris la phrase entendue" for _r, n, _d, _node in walk(app))
        wait_for("the dictation's field after D", started, 15)
        time.sleep(0.5)
        xdo("type", "--delay", "60", "lesson one héllo")
        xdo("key", "Return")
        first = said("À revoir")
        assert first == "À revoir : Hello, and, Goodbye.", first
        seen = colours(f"{work}/checked.ppm", 600)
        assert all(count > 20 for count in seen.values()), f"marks on screen: {seen}"
        count = cue_count(content)
        xdo("key", "Return")  # the next sentence
        for _ in range(count - 1):
            xdo("key", "Return", "Return")  # checked with nothing written, then on
            time.sleep(0.2)
        score = said(f"0 phrase sur {count} sans faute.")
        assert "Mots les plus manqués : " in score, score
        xdo("key", "Escape")
        wait_for("the dictation closed", lambda: not any(
            n == "Écris la phrase entendue" for _r, n, _d, _node in walk(app)), 10)
        print(f"{count} sentences; marks on screen {seen}; score \"{score}\"")
    finally:
        stop(proc)


if __name__ == "__main__":
    main()
