#!/usr/bin/env bash
# Installs what building and running need when it is missing, builds the
# release preset and starts the station on the bundled demo content folder.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release
# Chromium refuses to start its sandbox as root, and the web view with it.
if [ "$(id -u)" -eq 0 ]; then
  echo "demo.sh: running as root, so the web view's sandbox is switched off (QTWEBENGINE_DISABLE_SANDBOX=1)"
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
cd demo
exec ../build/release/src/app/vellacor
