#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the station with a screen reader's accessibility bus on and checks
its AT-SPI tree: every control by its French name, the sliders' values, the
readouts' text, no unnamed button, and the page's own headings and links.
Usage: atspi_tree.py <vellacor> <content folder> <work folder>"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

BUTTONS = ["Ecouter le titre sélectionné", "Arrêt de la lecture", "Sommaire général",
           "Sommaire article", "Page précédente", "Page suivante", "Mise en page",
           "Imprimer la page", "Ecrire aux auteurs", "Imprimer la jaquette du cédérom",
           "A propos", "Réduire", "Quitter"]


def screen_reader_on():
    """What a screen reader does on start: the desktop's accessibility on."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for prop in ("IsEnabled", "ScreenReaderEnabled"):
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", prop, GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, 5000, None)


def wait_for(what, probe, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = probe()
        except Exception:  # the tree changes under the walk: try again
            found = None
        if found:
            return found
        time.sleep(0.2)
    raise SystemExit(f"not found within {seconds} s: {what}")


def station(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid and app.childCount > 0:
            return app
    return None


def walk(node, depth=0, out=None):
    """Every node under `node` as (role, name, description, node)."""
    out = [] if out is None else out
    if node is None or depth > 40:
        return out
    out.append((node.getRoleName(), node.name or "", node.description or "", node))
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1, out)
    return out


def value_of(node):
    return node.queryValue().currentValue


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def stop(proc):
    """Ends the station, killed if it does not end within 5 s."""
    proc.terminate()
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait(timeout=5)


def main():
    program, content, work = sys.argv[1:4]
    screen_reader_on()
    with open(f"{work}/vellacor.log", "w") as log:
        proc = subprocess.Popen([program], cwd=content, stdout=log, stderr=subprocess.STDOUT)
    try:
        app = wait_for("the station on the accessibility bus", lambda: station(proc.pid), 15)

        def named(role, name):
            def probe():
                for r, n, _d, node in walk(app):
                    if r == role and n == name:
                        return node
                return None
            return wait_for(f"{role} \"{name}\"", probe, 5)

        for name in BUTTONS:
            named("push button", name)
        play = named("push button", "Ecouter le titre sélectionné")
        assert play.description == "Espace", play.description
        assert named("push button", "Arrêt de la lecture").description == "S"
        named("list", "Choisis un album")
        assert value_of(named("slider", "Volume")) == 80
        position = named("slider", "Position de lecture")
        assert value_of(position) == 0, value_of(position)
        assert position.queryValue().maximumValue == 400
        for readout in ("Position", "Durée"):
            assert text_of(named("label", readout)) == "00:00:00"
        nodes = walk(app)
        unnamed = [r for r, n, _d, _node in nodes
                   if r in ("push button", "toggle button") and n in ("", "?", "X", "_")]
        assert not unnamed, f"buttons without a name: {unnamed}"

        # The home page's own content, under the page view.
        def page_content():
            roles = {r for r, n, _d, _node in walk(app) if n and r in ("heading", "link")}
            return roles >= {"heading", "link"} and roles
        wait_for("a heading and a link of the page", page_content, 15)
        with open(f"{work}/tree.txt", "w") as dump:
            for r, n, d, _node in walk(app):
                dump.write(f"{r}\t{n}\t{d}\n")
        print(f"{len(walk(app))} nodes; every control named, values and page content found")
    except BaseException:
        with open(f"{work}/tree.txt", "w") as dump:
            for r, n, d, _node in walk(station(proc.pid)) if station(proc.pid) else []:
                dump.write(f"{r}\t{n}\t{d}\n")
        print(f"tree written to {work}/tree.txt", file=sys.stderr)
        raise
    finally:
        stop(proc)


if __name__ == "__main__":
    main()
