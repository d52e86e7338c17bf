#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# `vellacor --check` as a teacher or a script runs it, on a machine without a
# display: the demo course passes (exit 0), a broken course fails (exit 1)
# with a JSON report that parses, usage errors exit 2, and --help and
# --version answer.
set -euo pipefail
trap 'echo "failed at line $LINENO: $BASH_COMMAND"' ERR
program=$1 demo=$2 fixtures=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

expect_status() { # expected, then the command
  local expected=$1 status=0; shift
  "$@" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "expected exit $expected, got $status: $*"; cat "$work/out" "$work/err"; exit 1
  fi
}

# The demo, from another folder, as text then as JSON.
expect_status 0 "$program" --check "$demo"
grep -q '^Résultat : prêt' "$work/out"
expect_status 0 "$program" --check --json "$demo"
python3 - "$work/out" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
assert report["ok"] is True and report["errors"] == 0, report["problems"]
folders = [a["folder"] for a in report["albums"]]
assert folders == sorted(folders, key=lambda f: f.encode()) and len(folders) == 5, folders
assert all(a["plays"] and a["duration_ms"] > 0 and a["sentences"] for a in report["albums"])
# every album's page follows the voice: its elements carry the cues' ids
assert all(a["page_cues"] == a["sentences"] for a in report["albums"]), report["albums"]
assert report["settings"]["file"] == "lurn.ini" and len(report["keys"]) == 12
PY

# The current folder when none is given.
(cd "$demo" && expect_status 0 "$program" --check)

# A course with a missing home page and an MP3 that does not play.
course=$work/course
mkdir -p "$course/01 Good" "$course/02 Bad"
cp "$fixtures/cbr.mp3" "$course/01 Good/Good.mp3"
cp "$fixtures/broken/text.mp3" "$course/02 Bad/Bad.mp3"
printf '[General]\r\npage_accueil=Accueil.htm\r\n' >"$course/LURN.INI"
expect_status 1 "$program" --check "$course"
grep -q 'attention : page_accueil' "$work/out"
grep -q 'ERREUR : 02 Bad/Bad.mp3' "$work/out"
expect_status 1 "$program" --check --json "$course"
python3 - "$work/out" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
assert report["ok"] is False and report["settings"]["file"] == "LURN.INI"
assert [a["folder"] for a in report["albums"]] == ["01 Good", "02 Bad"]
assert [a["plays"] for a in report["albums"]] == [True, False]
codes = {p["code"] for p in report["problems"] if p["severity"] == "error"}
assert codes == {"mp3-unplayable"}, codes
assert "missing-page" in {p["code"] for p in report["problems"] if p["severity"] == "warning"}
PY

# Usage errors and folders that cannot be entered.
expect_status 2 "$program" --check --bogus
grep -q 'vellacor --help' "$work/err"
expect_status 2 "$program" --json
expect_status 2 "$program" --check "$work/absent"
grep -q "n'existe pas" "$work/err"
expect_status 2 "$program" --check "$course/LURN.INI"

expect_status 0 "$program" --help
grep -q '^Utilisation : vellacor' "$work/out"
expect_status 0 "$program" --version
grep -Eq '^vellacor \(Vellacor\) [0-9]+\.[0-9]+' "$work/out"
echo "check: all passed"
