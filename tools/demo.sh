#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running need when it is missing, builds the
# release preset and starts the station on the bundled demo content folder.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release
# As root the station switches the web view's sandbox off itself (Chromium
# refuses to start it as root) and says so in one line.
cd demo
exec ../build/release/src/app/vellacor
