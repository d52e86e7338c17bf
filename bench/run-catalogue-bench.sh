#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Catalogue scan of 10,000 album folders against find on the same tree.
# Usage: run-catalogue-bench.sh <bench_catalogue binary> [data dir]
set -euo pipefail
bench=$1
here="$(cd "$(dirname "$0")" && pwd)"
dir=${2:-"$here/../build/bench-data"}/catalogue
if [ ! -d "$dir" ]; then
  mkdir -p "$(dirname "$dir")"
  "$bench" make "$dir" 10000
fi
"$bench" run "$dir" 11
