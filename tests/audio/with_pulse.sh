#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a suite with its real-time rigs on the PulseAudio output, against a
# null-sink server started for it. Usage: with_pulse.sh <suite> [args...]
set -u
tmp=$(mktemp -d)
. "$(dirname "$0")/../e2e/headless.sh"
pulse_pid=
export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" VELLACOR_TEST_OUTPUT=pulse
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
rec=
trap '[ -n "$rec" ] && kill "$rec"; stop_headless; rm -rf "$tmp"' EXIT
start_pulse "$tmp/pulse" 230 || { echo "FAIL: no sound server"; exit 1; }
# The sink's monitor recorded, as in every check that listens: the null sink
# then runs in small steps like a sound card, not 2 s ahead.
start_capture "$tmp/heard.raw" 20 || exit 1
"$@"
