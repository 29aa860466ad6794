#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
bash "$here/tools/build.sh"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd "$build"
# One entry more than cores: the printing tests mostly wait on the CUPS server.
ctest --output-on-failure --parallel "$(($(nproc) + 1))" --timeout 300
# tools/configure.sh itself, over a folder of its own (configured five times:
# longer than a unit test may take).
bash "$here/tests/tools/ConfigureTest.sh"
# cmake/TestBatchList.cmake over made-up test lists.
bash "$here/tests/tools/TestBatchListTest.sh"
