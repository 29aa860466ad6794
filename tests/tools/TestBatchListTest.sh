#!/usr/bin/env bash
# cmake/TestBatchList.cmake: the CTest entries of a test program name the
# program, hold every listed test once (parts of at most SIZE), show skips as
# skipped, and a list the entries would not cover fails the build.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'ENVIRONMENT\nQT_QPA_PLATFORM=offscreen\n' >"$work/props.txt"

fail() { echo "FAIL: $*" >&2; exit 1; }

# fake <name> <list text>: a program that prints the list for --gtest_list_tests.
fake() {
  printf '#!/bin/sh\ncat <<'"'"'LIST'"'"'\n%s\nLIST\n' "$2" >"$work/$1"
  chmod +x "$work/$1"
}
entries() { # entries <program> [EXCLUDE [ALONE]]: writes $work/<program>.cmake
  cmake -D "EXE=$work/$1" -D "OUT=$work/$1.cmake" -D "SIZE=2" -D "EXCLUDE=${2:-}" -D "ALONE=${3:-}" \
        -D "PROPS=$work/props.txt" -P "$here/cmake/TestBatchList.cmake"
}
# The tests named by the entries' filters, one a line, sorted.
filtered() { grep -o -- '--gtest_filter=[^]]*' "$work/$1.cmake" | cut -d= -f2- | tr ':' '\n' | sort; }

fake tests_one 'Paths.
  Plain
  Other
  Third
Rows/Table.  # TypeParam = int
  Reads/0  # GetParam() = ("a;b", 3)
  Reads/1  # GetParam() = "x y"
DISABLED_Old.
  Never
Save.
  DISABLED_Later
  Now'
entries tests_one
expected='Paths.Other
Paths.Plain
Paths.Third
Rows/Table.Reads/0
Rows/Table.Reads/1
Save.Now'
[ "$(filtered tests_one)" = "$expected" ] || fail "entries hold $(filtered tests_one | tr '\n' ' ')"
echo "ok: every enabled test in one entry"
grep -q 'add_test(\[==\[tests_one.Paths:1\]==\]' "$work/tests_one.cmake" || fail "entry names carry no program"
grep -q 'add_test(\[==\[tests_one.Paths:2\]==\]' "$work/tests_one.cmake" || fail "a long suite is not in parts"
grep -q 'add_test(\[==\[tests_one.Save\]==\]' "$work/tests_one.cmake" || fail "a short suite is not one entry"
echo "ok: entries are named <program>.<suite>[:<part>]"
[ "$(grep -c 'SKIP_RETURN_CODE 77' "$work/tests_one.cmake")" = "$(grep -c '^add_test' "$work/tests_one.cmake")" ] ||
  fail "an entry does not show skips"
grep -q 'VL_SKIP_EXIT=set:77' "$work/tests_one.cmake" || fail "entries do not ask for the skip code"
echo "ok: every entry shows a skip as skipped"

# Two programs with a suite of the same name: two entries of two names.
fake tests_two 'Paths.
  Plain'
entries tests_two
grep -q 'add_test(\[==\[tests_two.Paths\]==\]' "$work/tests_two.cmake" || fail "same suite, same entry name"
echo "ok: the same suite in two programs gives two entry names"

# The longest tests take an entry each; the rest of their suite stays together.
entries tests_one "" '^Paths\.Other$|Reads/1$'
grep -q 'add_test(\[==\[tests_one.Paths.Other\]==\] [^ ]* \[==\[--gtest_filter=Paths.Other\]==\]' "$work/tests_one.cmake" ||
  fail "a long test is not alone"
grep -q 'add_test(\[==\[tests_one.Paths\]==\] [^ ]* \[==\[--gtest_filter=Paths.Plain:Paths.Third\]==\]' "$work/tests_one.cmake" ||
  fail "the rest of its suite is not one entry"
[ "$(filtered tests_one)" = "$expected" ] || fail "entries with tests alone hold $(filtered tests_one | tr '\n' ' ')"
echo "ok: the longest tests run alone, every test still once"

# A listed line the entries would not hold (a trailing blank after the name)
# fails rather than leaving the test out.
fake tests_bad 'Paths.
  Plain
  Other '
if entries tests_bad >"$work/bad.log" 2>&1; then
  fail "a test left out of every entry passed"
fi
grep -q 'every test must run in exactly one entry' "$work/bad.log" || fail "the failure does not say why: $(cat "$work/bad.log")"
echo "ok: a test in no entry fails"

# The entries of a real program on the shared test main, run by CTest: a
# passing suite passes, a skipping one is skipped, and one that skips and
# fails is failed (a skip never hides a failure).
probe="${BUILD_DIR:-$here/build}/tests_exitprobe"
[ -x "$probe" ] || fail "$probe is not built"
mkdir "$work/probe"
cmake -D "EXE=$probe" -D "OUT=$work/probe/entries.cmake" -D "SIZE=6" -D "EXCLUDE=" -D "ALONE=" \
      -D "PROPS=$work/props.txt" -P "$here/cmake/TestBatchList.cmake"
echo 'include(entries.cmake)' >"$work/probe/CTestTestfile.cmake"
(cd "$work/probe" && ctest --timeout 60 >"$work/probe.log" 2>&1) || true
verdict() { sed -n "s/.*Test *#[0-9]*: $1 \.*[ *]*\([A-Za-z]*\).*/\1/p" "$work/probe.log"; }
[ "$(verdict tests_exitprobe.ProbePass)" = Passed ] || fail "a passing entry is not passed: $(cat "$work/probe.log")"
[ "$(verdict tests_exitprobe.ProbeSkip)" = Skipped ] || fail "a skipping entry is not skipped: $(cat "$work/probe.log")"
[ "$(verdict tests_exitprobe.ProbeFailSkip)" = Failed ] || fail "a failing entry with a skip is not failed: $(cat "$work/probe.log")"
echo "ok: CTest shows pass, skip, and fail with a skip as Passed, Skipped, Failed"
