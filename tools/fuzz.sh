#!/usr/bin/env bash
# Builds the fuzz harnesses with clang (libFuzzer, address and undefined-
# behaviour sanitizers) into ${FUZZ_BUILD_DIR:-build-fuzz} and, unless told
# to only build, runs each harness over its corpus and then for a short time.
#
#   tools/fuzz.sh                 build, write the seeds, replay every corpus, fuzz each harness
#   tools/fuzz.sh build           build only
#   tools/fuzz.sh replay          build, write the seeds, replay every corpus
#   FUZZ_SECONDS=600 tools/fuzz.sh run LabelDocument   one harness, longer
#
# FUZZ_RUNS and FUZZ_SEED give each harness a fixed budget of executions from
# a fixed seed (CI: the same inputs every run, FUZZ_SECONDS an upper bound).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$here/build-fuzz}"
jobs="${FUZZ_JOBS:-3}"
seconds="${FUZZ_SECONDS:-20}"
what="${1:-all}"
shift || true

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Build-time tools run instrumented too; Qt keeps caches until exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

CC=clang CXX=clang++ bash "$here/tools/configure.sh" "$build" -DVL_FUZZ=ON
# Everything is built unless FUZZ_TARGET names a target (fuzz_all: the
# harnesses, the seed writer and the layers they link).
cmake --build "$build" --parallel "$jobs" ${FUZZ_TARGET:+--target "$FUZZ_TARGET" fuzz_seeds}
[ "$what" = build ] && exit 0

# The generated seeds into the corpus folders (the same bytes every run; a
# writer that changed shows in git). The found inputs there stay as they are.
"$build/fuzz/fuzz_seeds" "$here/tests/fuzz/corpus"

harnesses=()
if [ $# -gt 0 ]; then
  harnesses=("$@")
else
  for f in "$here"/tests/fuzz/*Fuzz.cpp; do
    n="$(basename "$f" .cpp)"
    harnesses+=("${n%Fuzz}")
  done
fi

export LSAN_OPTIONS="suppressions=$here/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Harnesses much slower than the rest (tens of executions a second under
# the sanitizers) get a smaller budget, so that each run ends on its budget,
# not on the clock: the same inputs however fast the machine is.
declare -A runs_at_most=([ClipboardFiles]=600 [CommaText]=1000 [DBaseList]=1500 [ListChange]=2500 [UpdateCheck]=3000)

# One harness: replay, then fuzz; its report goes to $work/report, and its
# exit status tells whether it passed.
run_one() {
  local name="$1"
  local bin="$build/fuzz/fuzz_$name"
  local corpus="$here/tests/fuzz/corpus/$name"
  local work="$build/fuzz-work/$name"
  mkdir -p "$work/corpus" "$work/crashes"
  exec >"$work/report" 2>&1
  echo "== $name: corpus"
  if ! "$bin" -runs=0 "$corpus" >"$work/replay.log" 2>&1; then
    tail -40 "$work/replay.log"; return 1
  fi
  [ "$what" = replay ] && return 0
  echo "== $name: ${seconds}s"
  local runs="${FUZZ_RUNS:-}"
  if [ -n "$runs" ] && [ -n "${runs_at_most[$name]:-}" ] && [ "${runs_at_most[$name]}" -lt "$runs" ]; then
    runs="${runs_at_most[$name]}"
  fi
  # New inputs go to the work folder; the seed corpus stays as committed.
  if ! "$bin" -max_total_time="$seconds" ${runs:+-runs="$runs"} -seed="${FUZZ_SEED:-0}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$work/crashes/" -print_final_stats=1 \
      "$work/corpus" "$corpus" >"$work/fuzz.log" 2>&1; then
    tail -60 "$work/fuzz.log"; return 1
  fi
  grep -E '^stat::number_of_executed_units' "$work/fuzz.log" | sed "s/^/   /" || true
  local done
  done="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz.log")"
  if [ -n "$runs" ] && [ -n "$done" ] && [ "$done" -lt "$runs" ]; then
    echo "   ended on the clock after $done of $runs runs: its inputs depend on the machine's speed"
  fi
}

# The harnesses run side by side, FUZZ_JOBS at a time (each is one process
# with its own fixed seed and budget); reports are printed in order.
status=0
pids=()
for name in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  run_one "$name" &
  pids+=($!)
done
for i in "${!harnesses[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "$build/fuzz-work/${harnesses[$i]}/report"
done
exit $status
