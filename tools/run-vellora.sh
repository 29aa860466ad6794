#!/usr/bin/env bash
# Builds Vellora and starts it; extra arguments go to the program.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
bash "$here/tools/build.sh" --target Vellora
exec "$build/Vellora2/Vellora" "$@"
