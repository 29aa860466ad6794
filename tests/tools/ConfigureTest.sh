#!/usr/bin/env bash
# tools/configure.sh: a folder configured with other options, or by hand with
# cmake -D..., is configured afresh with the options asked for now; the same
# options again leave it as it is.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
unset VL_CMAKE_OPTIONS

cached() { grep -E "^$1:[A-Z]*=" "$build/CMakeCache.txt" | cut -d= -f2; }
expect() { # expect <what> <entry> <value>
  local got
  got="$(cached "$2")"
  if [ "$got" != "$3" ]; then
    echo "FAIL: $1: $2 is '$got', not '$3'" >&2
    exit 1
  fi
  echo "ok: $1: $2=$3"
}
configure() { VL_CMAKE_OPTIONS="$1" bash "$here/tools/configure.sh" "$build" -DVL_FUZZ_HARNESSES=OFF; }

configure ""
expect "defaults" VL_UNITY OFF
configure "-DVL_UNITY=ON"
expect "options asked for" VL_UNITY ON
configure ""
expect "options no longer asked for" VL_UNITY OFF

cmake -S "$here" -B "$build" -DVL_UNITY=ON -DVL_PCH=ON >/dev/null
expect "configured by hand" VL_PCH ON
configure ""
expect "after a hand-run cmake" VL_UNITY OFF
expect "after a hand-run cmake" VL_PCH OFF

before="$(stat -c %Y.%s "$build/CMakeCache.txt")"
sleep 1
configure ""
[ "$(stat -c %Y.%s "$build/CMakeCache.txt")" = "$before" ] || { echo "FAIL: the same options configured again" >&2; exit 1; }
echo "ok: the same options leave the folder as it is"
