#!/usr/bin/env bash
# Configures and builds everything into ${BUILD_DIR:-build}.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/tools/setup.sh"
build="${BUILD_DIR:-$here/build}"
bash "$here/tools/configure.sh" "$build"
cmake --build "$build" --parallel "$(nproc)" "$@"
