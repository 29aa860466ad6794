#!/usr/bin/env bash
# Configures and builds everything into ${BUILD_DIR:-build}.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/tools/setup.sh"
build="${BUILD_DIR:-$here/build}"
if [ ! -f "$build/build.ninja" ]; then
  # VL_CMAKE_OPTIONS: further -D options of a first configure (CI's).
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${VL_CMAKE_OPTIONS:-} >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" "$@"
