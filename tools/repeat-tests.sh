#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests of a label N times in a row and prints how many times each
# passed, to tell a check that fails by chance from one that fails for good.
#   tools/repeat-tests.sh [-d build folder] [-E exclude label] <label> <N>
# Each run's output is kept in <build folder>/repeat/<label>/run-<k>.log, and
# the work folder of a failed end-to-end check is copied beside it (its
# recording and the station's log tell why it failed).
# Default build folder: build/ci. Exit status 0 when every test passed every run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/ci exclude=
while getopts d:E: opt; do
  case $opt in
    d) build=$OPTARG ;;
    E) exclude=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 2 ] || { echo "usage: $0 [-d build] [-E exclude] <label> <N>" >&2; exit 2; }
label=$1 runs=$2
out="$build/repeat/$label"
rm -rf "$out"
mkdir -p "$out"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
export MESA_SHADER_CACHE_DISABLE=true

declare -A passed failed
names=()
for k in $(seq "$runs"); do
  log="$out/run-$k.log"
  args=(--test-dir "$build" -L "$label" --output-on-failure)
  [ -n "$exclude" ] && args+=(-LE "$exclude")
  start=$(date +%s)
  ctest "${args[@]}" >"$log" 2>&1 || true
  # Lines such as " 3/10 Test  #7: e2e_listening ....   Passed   21.3 sec".
  while read -r name result; do
    [[ -v "passed[$name]" ]] || { names+=("$name"); passed[$name]=0; failed[$name]=0; }
    if [ "$result" = Passed ]; then
      passed[$name]=$((passed[$name] + 1))
    else
      failed[$name]=$((failed[$name] + 1))
      # The test's work folder, named after it without the e2e_ prefix.
      work=$(find "$build/tests" -maxdepth 3 -type d -name "${name#e2e_}" -print -quit)
      [ -n "$work" ] && cp -r "$work" "$out/run-$k-${name}" 2>/dev/null || true
    fi
  done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.+ *\**([A-Za-z]+).*/\1 \2/p' "$log")
  echo "run $k of $runs: $(grep -Eo '[0-9]+% tests passed.*' "$log" || echo 'no summary') ($(($(date +%s) - start)) s)"
done

echo
printf '%-28s %s\n' test "passed (of $runs)"
status=0
for name in "${names[@]}"; do
  printf '%-28s %d\n' "$name" "${passed[$name]}"
  [ "${failed[$name]}" -eq 0 ] || status=1
done
exit $status
