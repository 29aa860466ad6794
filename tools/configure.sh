#!/usr/bin/env bash
# Configures a build folder: tools/configure.sh <build folder> [cmake options]
# with VL_CMAKE_OPTIONS (further -D options, CI's) after the given ones. The
# folder is configured again whenever VL_CMAKE_OPTIONS differs from what it
# was last configured with (options given then and not now go back to their
# defaults); otherwise nothing is done.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
options="${VL_CMAKE_OPTIONS:-}"
stamp="$build/vl-cmake-options"
if [ -f "$build/build.ninja" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$options" ]; then
  exit 0
fi
unset_old=()
if [ -f "$stamp" ]; then
  for o in $(cat "$stamp"); do
    case "$o" in
      -D*)
        name="${o#-D}"; name="${name%%=*}"; name="${name%%:*}"
        case " $options " in
          *" -D$name="* | *" -D$name:"*) ;;
          *) unset_old+=("-U$name") ;;
        esac ;;
    esac
  done
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" "${unset_old[@]}" $options >/dev/null
printf '%s' "$options" >"$stamp"
