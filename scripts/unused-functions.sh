#!/usr/bin/env bash
# Lists the functions of the engine, the game and the platform stand-in that no program calls:
# the game itself and the tools that make its pack. Tests and benchmarks do not count as callers.
# Usage: scripts/unused-functions.sh [BUILD_DIR]   (default /tmp/sprocklet-unused; a build of its own)
#
# How: everything is compiled without optimisation, each function in a section of its own and every
# inline function emitted; then each program is linked with every library of the project whole,
# dropping the sections nothing reaches from its main (the linker's --gc-sections; the inline functions
# kept so include constexpr ones that call what is never defined on purpose, hence the links ignore
# unresolved symbols: nothing built here is run). A function
# dropped from every program has no caller. Virtual functions of a class that is created count as
# called (its virtual table reaches them). Each line: file:line, a tab, the function.
set -euo pipefail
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

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSPROCKLET_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-O0 -ffunction-sections -fkeep-inline-functions -fkeep-static-functions" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,--unresolved-symbols=ignore-all" >/dev/null
targets=$(for p in $programs; do printf ' --target %s' "$(basename "$p")"; done)
# shellcheck disable=SC2086
cmake --build "$build" -j"$(nproc)" $targets >/dev/null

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
awk -F'\t' 'NR == FNR {dropped[$1] = 1; next} ($1 in dropped) {print}' "$work/dropped" "$work/where" |
  grep -E "$root/(engine|game|platform)/" | sed "s#[^\t]*$root/##" |
  while IFS=$'\t' read -r symbol place; do
    printf '%s\t%s\n' "$place" "$(printf '%s' "$symbol" | c++filt)"
  done |
  # A lambda's conversion to a function pointer is emitted beside it even when the lambda is only
  # called; it is no function of the source.
  grep -v '{lambda(' | sort -t: -k1,1 -k2,2n -u
