#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The teacher's run of teacher-run.sh: each step as a teacher does it (mouse
clicks where the controls are, typing, the keys of the marks), timed from the
gesture to what the window shows when the step is done, with a screenshot.
Usage: teacher_run.py <vellacor-atelier> <vellacor> <work folder>"""
import os
import re
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))
from atelier import click, cues, xdo  # noqa: E402
from atspi_tree import screen_reader_on, station, stop, text_of, wait_for, walk  # noqa: E402

steps = []


def shot(work, name):
    subprocess.run(["import", "-window", "root", f"{work}/shots/{name}.png"], check=True,
                   timeout=20)


def timed(name, since, what, probe, limit):
    """Waits for `probe` (at most `limit` s) and notes the time since `since`."""
    found = wait_for(what, probe, limit)
    steps.append((name, time.monotonic() - since))
    print(f"{name}: {steps[-1][1]:.2f} s", flush=True)
    return found


def seconds(cell):
    """ "0:07,89" as seconds."""
    m, rest = cell.split(":")
    return int(m) * 60 + float(rest.replace(",", "."))


def main():
    program, vellacor, work = sys.argv[1:4]
    home = f"{work}/home"
    screen_reader_on()
    began = time.monotonic()
    with open(f"{work}/atelier.log", "w") as log:
        proc = subprocess.Popen([program], cwd=home, stdout=log, stderr=subprocess.STDOUT)
    try:
        app = wait_for("the workshop on the accessibility bus", lambda: station(proc.pid), 15)

        def node(role, name, under=None):
            for r, n, _d, found in walk(under or app):
                if r == role and (n == name if isinstance(name, str) else name(n)):
                    return found
            return None

        def lessons():
            box = node("list", "Leçons du cours")
            return [(n, found) for r, n, _d, found in walk(box)[1:] if r == "list item"] \
                if box else []

        add = timed("1. window up", began, "the add button",
                    lambda: node("push button", "Ajouter des enregistrements…"), 15)
        shot(work, "1-window")
        t = time.monotonic()
        walk(app)
        # Each figure below is what a poll of the tree every 0.2 s saw: up to
        # 0.2 s plus one walk later than the window.
        print(f"    one walk of the window's tree: {time.monotonic() - t:.2f} s")

        # 2. The recordings: the add button, the folder, the three files.
        t = time.monotonic()
        click(add)
        dialog = timed("2a. file dialog open", t, "the add dialog",
                       lambda: node("dialog", "Ajouter des enregistrements"), 10)
        time.sleep(0.5)
        entry = next(found for r, _n, _d, found in walk(dialog) if r == "text")
        entry.queryComponent().grabFocus()
        xdo("type", "--delay", "20", "Enregistrements")
        xdo("key", "Return")
        time.sleep(0.8)
        xdo("type", "--delay", "20", '"01 Greetings.wav" "02 Weather.mp3" "03 At the cafe.flac"')
        shot(work, "2-add-dialog")
        t = time.monotonic()
        xdo("key", "Return")

        def all_timed():
            found = lessons()
            return len(found) == 3 and all(re.search(r"\(\d+ lignes\)$", n) for n, _ in found) \
                and found
        found = timed("2b. three lessons read and timed", t, "three lessons timed", all_timed, 60)
        print("   ", [n for n, _ in found])
        shot(work, "2-timed")

        # 3. Each lesson's marks: the lesson, then the marks' tab (it stays).
        marks_tab = node("page tab", "Repères")
        table = None
        for index, (name, item) in enumerate(found):
            t = time.monotonic()
            click(item)
            if index == 0:
                click(marks_tab)
            want = int(re.search(r"\((\d+) lignes\)$", name).group(1))
            title = name.split(". ", 1)[1].rsplit(" (", 1)[0]

            def shown():
                field = node("text", "Titre de la leçon")
                grid = node("table", "Lignes de la leçon")
                return field and grid and text_of(field) == title and \
                    grid.queryTable().nRows == want and grid
            table = timed(f"3{'abc'[index]}. marks of lesson {index + 1} shown", t,
                          f"the marks of {title}", shown, 10)
            shot(work, f"3-marks-{index + 1}")

        # 4. The bad mark of the third lesson (a cough before line 3): its row
        # chosen, Maj+Droite until it stands where the words start.
        with open(f"{work}/made/cafe.starts") as f:
            truth = [float(v) for v in f.read().split()]
        grid = table.queryTable()
        marks = [seconds(grid.getAccessibleAt(r, 1).name) for r in range(grid.nRows)]
        off = [m - s for m, s in zip(marks, truth)]
        print("    marks", marks, "words start at", truth)
        bad = max(range(len(off)), key=lambda i: abs(off[i]))
        press = round(-off[bad] / 0.1)
        click(grid.getAccessibleAt(bad, 3))  # the line is played
        time.sleep(0.3)
        t = time.monotonic()
        for _ in range(abs(press)):
            xdo("key", "shift+Right" if press > 0 else "shift+Left")

        def moved():
            now = seconds(node("table", "Lignes de la leçon").queryTable()
                          .getAccessibleAt(bad, 1).name)
            return abs(now - truth[bad]) < 0.06 and now
        now = timed(f"4. mark {bad + 1} moved ({press} x 100 ms)", t, "the mark moved", moved, 10)
        print(f"    mark {bad + 1}: {marks[bad]:.2f} -> {now:.2f} s (words at {truth[bad]:.2f})")
        xdo("key", "space")  # heard again from a second before the mark
        time.sleep(0.5)
        shot(work, "4-fixed")

        # 5. The export into ~/Cours anglais, and its check.
        t = time.monotonic()
        click(node("push button", "Exporter le cours…"))
        dialog = timed("5a. export dialog open", t, "the export dialog",
                       lambda: node("dialog", "Exporter le cours dans le dossier"), 10)
        time.sleep(0.5)
        entry = next(found for r, _n, _d, found in walk(dialog) if r == "text")
        entry.queryComponent().grabFocus()
        xdo("key", "ctrl+a")
        xdo("type", "--delay", "20", f"{home}/Cours anglais")
        shot(work, "5-export-dialog")
        t = time.monotonic()
        xdo("key", "Return")

        def checked():
            report = text_of(node("text", "Vérification du cours"))
            return "Résultat :" in report and report
        report = timed("5b. exported and checked", t, "the check's report", checked, 60)
        shot(work, "5-check")
        print("   ", [line for line in report.splitlines() if line.startswith("Résultat")])
    finally:
        stop(proc)

    course = f"{home}/Cours anglais"
    status = subprocess.run([vellacor, "--check", course], capture_output=True,
                            timeout=30).returncode
    cafe = [f for f in os.listdir(course) if f.startswith("03 ")]
    vtt = [f for f in os.listdir(f"{course}/{cafe[0]}") if f.endswith(".vtt")]
    exported = cues(f"{course}/{cafe[0]}/{vtt[0]}")
    print(f"vellacor --check: status {status}; {cafe[0]} cues start at",
          [round(c[1], 2) for c in exported], "words at", truth)
    print("| step | machine |")
    for name, spent in steps:
        print(f"| {name} | {spent:.2f} s |")
    return 0 if status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
