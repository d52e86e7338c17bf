#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one fuzz target for a while on a working copy of its seed corpus.
# Usage: run-fuzz.sh <ini|number|names|descrambler|decode> [seconds, default 600] [build dir]
set -euo pipefail
target=$1
seconds=${2:-600}
here="$(cd "$(dirname "$0")" && pwd)"
build=${3:-"$here/../build/fuzz"}
work="$build/work/$target"
mkdir -p "$work" "$build/artifacts/"
# One process (no -jobs: that forks workers that log into the current folder).
# New inputs go to the working folder; the seeds in the tree stay as they are.
exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "$work" "$here/corpus/$target"
