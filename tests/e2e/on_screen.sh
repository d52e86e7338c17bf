#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on an Xvfb screen through the X11 platform, as the
# station runs, for checks that the offscreen platform cannot make (how a
# window is composed).
# Usage: on_screen.sh <work folder> <program> [arguments...]
set -euo pipefail
work=$1
shift
mkdir -p "$work"
export XDG_RUNTIME_DIR=$(mktemp -d)
export MESA_SHADER_CACHE_DISABLE=true QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=xcb
. "$(dirname "$0")/headless.sh"
cleanup() {
  stop_headless
  rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
start_xvfb "$work" 110
"$@"
