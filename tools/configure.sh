#!/usr/bin/env bash
# Configures a build folder: tools/configure.sh <build folder> [cmake options]
# with VL_CMAKE_OPTIONS (further -D options, CI's) after the given ones.
# Nothing is done when the folder was last configured here with the same
# options and its cache still holds what that configuration left in it.
# Otherwise (options that differ, no stamp, a folder configured by hand with
# cmake -D...) it is configured afresh: its cache goes, so options not given
# now are back at their defaults; its object files stay for ninja and ccache.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
options="${VL_CMAKE_OPTIONS:-}"
stamp="$build/vl-cmake-options"
cache="$build/CMakeCache.txt"
# The options asked for, then the cache entries they and a hand-run cmake
# set: the project's own, the build type and the compilers.
state() {
  printf '%s\n' "$* | $options"
  [ -f "$cache" ] && grep -E '^(VL_[A-Z0-9_]*|CMAKE_BUILD_TYPE|CMAKE_(C|CXX)_COMPILER)(:[A-Z]*)?=' "$cache" | sort
  return 0
}
if [ -f "$build/build.ninja" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(state "$@")" ]; then
  exit 0
fi
rm -f "$cache" "$stamp"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" $options >/dev/null
state "$@" >"$stamp"
