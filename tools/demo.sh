#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the station
# on the bundled demo content folder.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
cd demo
exec ../build/release/src/app/vellacor
