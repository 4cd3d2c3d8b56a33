#!/usr/bin/env bash
# Lists the functions of the engine, the game and the platform stand-in that no program calls:
# the game itself and the tools that make its pack. Tests and benchmarks do not count as callers.
# Usage: scripts/unused-functions.sh [--check LIST] [BUILD_DIR]   (default /tmp/sprocklet-unused; a
# build of its own). With --check it prints nothing of the list but compares it with LIST
# (scripts/unused-functions.txt, each function under the reason it stays) and fails, naming them, on
# a function no longer reached that LIST lacks and on one LIST names that a program now reaches.
# JOBS sets the build's parallel jobs (4), LAUNCHER a compiler launcher such as ccache.
#
# How: everything is compiled without optimisation, each function in a section of its own and every
# inline function emitted; then each program is linked with every library of the project whole,
# dropping the sections nothing reaches from its main (the linker's --gc-sections; the inline functions
# kept so include constexpr ones that call what is never defined on purpose, hence the links ignore
# unresolved symbols: nothing built here is run). A function
# dropped from every program has no caller. Virtual functions of a class that is created count as
# called (its virtual table reaches them). Each line: file:line, a tab, the function.
set -euo pipefail
export LC_ALL=C # one order for sort and comm
check=
if [[ "${1:-}" == --check ]]; then
  check=$(realpath "$2")
  shift 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-/tmp/sprocklet-unused}")
# Its flags would spoil any other build: a tree configured otherwise (the tests' own) is left alone.
if [[ -f "$build/CMakeCache.txt" ]] && ! grep -q '^SPROCKLET_TESTS:BOOL=OFF$' "$build/CMakeCache.txt"; then
  echo "unused-functions.sh: $build is another build; give a directory of its own" >&2
  exit 2
fi
programs="engine/host/sprocklet tools/sprockpack tools/templatedump tools/samplepack/samplepack
          tools/samplepack/soundgen tools/levelgen/levelgen tools/demorec/demorec
          tools/startup_files/write_startup_files"

launch=()
if [[ -n "${LAUNCHER:-}" ]]; then
  launch=(-DCMAKE_C_COMPILER_LAUNCHER="$LAUNCHER" -DCMAKE_CXX_COMPILER_LAUNCHER="$LAUNCHER")
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSPROCKLET_TESTS=OFF "${launch[@]}" \
  -DCMAKE_CXX_FLAGS="-O0 -ffunction-sections -fkeep-inline-functions -fkeep-static-functions" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,--unresolved-symbols=ignore-all" >/dev/null
targets=$(for p in $programs; do printf ' --target %s' "$(basename "$p")"; done)
# shellcheck disable=SC2086
cmake --build "$build" -j"${JOBS:-4}" $targets >/dev/null

cd "$build"
libs=$(find "$build" -name '*.a' -not -path '*/_deps/*' | sort | tr '\n' ' ')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

n=0
for p in $programs; do
  dir=$(dirname "$p")
  name=$(basename "$p")
  link="$dir/CMakeFiles/$name.dir/link.txt"
  [ -f "$link" ] || continue
  n=$((n + 1))
  compiler=$(awk '{print $1}' "$link")
  rest=$(cut -d' ' -f2- "$link" | sed "s# -o $name # -o $work/$name #")
  # shellcheck disable=SC2086
  (cd "$dir" && $compiler -Wl,--gc-sections,--print-gc-sections,--unresolved-symbols=ignore-all \
    -Wl,--allow-multiple-definition -Wl,--whole-archive $libs -Wl,--no-whole-archive $rest) \
    2>&1 | sed -n "s/.*removing unused section '\.text\.\([^']*\)'.*/\1/p" | sort -u >"$work/$name.dropped"
done

# Dropped from every program.
cat "$work"/*.dropped | sort | uniq -c | awk -v n="$n" '$1 == n {print $2}' >"$work/dropped"
# Where each function of the project is defined.
for a in $libs; do nm -l --defined-only "$a" 2>/dev/null; done |
  awk 'NF >= 4 && ($2 == "T" || $2 == "W" || $2 == "t") {print $3 "\t" $4}' | sort -u >"$work/where"
list() {
  awk -F'\t' 'NR == FNR {dropped[$1] = 1; next} ($1 in dropped) {print}' "$work/dropped" "$work/where" |
    # ccache's base directory makes the paths of the debug information relative to the build.
    grep -E $'\t(.*/)?(engine|game|platform)/' | sed -E 's#\t(.*/)?((engine|game|platform)/)#\t\2#' |
    while IFS=$'\t' read -r symbol place; do
      printf '%s\t%s\n' "$place" "$(printf '%s' "$symbol" | c++filt)"
    done |
    # A lambda's conversion to a function pointer is emitted beside it even when the lambda is only
    # called; it is no function of the source.
    grep -v '{lambda(' | sort -t: -k1,1 -k2,2n -u
}

if [[ -z "$check" ]]; then
  list
  exit 0
fi
# Compared by file and function: a line number moves with every edit above it.
list | sed 's/:[0-9]*\t/\t/' | sort -u >"$work/found"
grep -v -e '^#' -e '^$' "$check" | cut -f1,2 | sort -u >"$work/listed"
status=0
while IFS= read -r line; do
  echo "unused-functions: no program calls $line: call it, remove it, or list it with why it stays"
  status=1
done < <(comm -23 "$work/found" "$work/listed")
while IFS= read -r line; do
  echo "unused-functions: $line is listed but a program calls it (or it is gone): take it off the list"
  status=1
done < <(comm -13 "$work/found" "$work/listed")
exit $status
