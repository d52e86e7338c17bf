#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (the test tools too), builds with warnings as
# errors and runs the whole test suite; then the logic, widget and window
# tests under the address and undefined-behaviour sanitizers, and the audio
# engine's and the about box's tests under the thread sanitizer.
#
# Every stage runs even when one before it failed (a stage that needs a
# failed build fails too); each stage's time and the failures are listed at
# the end, and the exit status is 1 when there was one.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# took SECONDS NAME: a line of the times printed at the end.
took() { printf '%4d:%02d  %s' $(($1 / 60)) $(($1 % 60)) "$2"; }
tools/install-deps.sh test || exit 1
timings=("$(took "$SECONDS" "packages")")

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export MESA_SHADER_CACHE_DISABLE=true

failed=()
# stage NAME COMMAND...: runs the command, notes NAME when it fails, and
# its time.
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  if ! "$@"; then
    echo "== $name: FAILED"
    failed+=("$name")
  fi
  timings+=("$(took $((SECONDS - start)) "$name")")
}

stage "ci build" bash -c 'cmake --preset ci && cmake --build --preset ci'
stage "format check" cmake --build --preset ci --target format-check
# The release build of tools/demo.sh, so that its end-to-end check builds
# nothing.
stage "release build" bash -c 'cmake --preset release >/dev/null && cmake --build --preset release'
stage "tests" ctest --preset ci

# Memory and undefined-behaviour faults in the logic, the widgets, the window and
# the workshop (which reads teachers' files through FFmpeg).
stage "sanitizer build (address, undefined)" bash -c 'cmake --preset asan-ubsan >/dev/null &&
  cmake --build --preset asan-ubsan --target vellacor_tests_content vellacor_tests_widgets \
    vellacor_tests_player vellacor_tests_learner vellacor_tests_atelier'
stage "tests under the address and undefined-behaviour sanitizers" \
  ctest --preset asan-ubsan -L 'content|widgets|player|learner|atelier'

# Races in the threads: the hand-off to the UI thread, the audio engine and the credits
# scroller.
stage "sanitizer build (thread)" bash -c 'cmake --preset tsan >/dev/null &&
  cmake --build --preset tsan --target vellacor_tests_threads vellacor_tests_audio \
    vellacor_tests_about'
stage "tests under the thread sanitizer" ctest --preset tsan -L 'threads|audio|about' -LE e2e

echo
echo "Time by stage (minutes:seconds):"
printf '  %s\n' "${timings[@]}" "$(took "$SECONDS" "in all")"

if [ ${#failed[@]} -ne 0 ]; then
  echo
  echo "Failed stages:"
  printf '  %s\n' "${failed[@]}"
  exit 1
fi
echo
echo "Every stage passed."
