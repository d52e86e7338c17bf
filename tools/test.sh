#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (the test tools too), builds with warnings as
# errors and runs the whole test suite; then the logic, widget and window
# tests under the address and undefined-behaviour sanitizers, and the audio
# engine's and the about box's tests under the thread sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh test

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export MESA_SHADER_CACHE_DISABLE=true

cmake --preset ci
cmake --build --preset ci
cmake --build --preset ci --target format-check
# The release build of tools/demo.sh, so that its end-to-end check builds
# nothing.
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset ci

# Memory and undefined-behaviour faults in the logic, the widgets and the window.
cmake --preset asan-ubsan >/dev/null
cmake --build --preset asan-ubsan --target vellacor_tests_content vellacor_tests_widgets \
  vellacor_tests_player vellacor_tests_learner
ctest --preset asan-ubsan -L 'content|widgets|player|learner'

# Races in the threads: the hand-off to the UI thread, the audio engine and the credits
# scroller.
cmake --preset tsan >/dev/null
cmake --build --preset tsan --target vellacor_tests_threads vellacor_tests_audio \
  vellacor_tests_about
ctest --preset tsan -L 'threads|audio|about' -LE e2e
