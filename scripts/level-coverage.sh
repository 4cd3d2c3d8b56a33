#!/usr/bin/env bash
# Plays every level's route and every secret route in the program built for coverage (gcc
# --coverage), headless and drawing, and lists what of the level objects (game/objects) and the
# in-level play (game/play) no route runs: each of the game's own functions there that never ran, and
# for those that ran, the lines that did not, with a count of both at the end. The standard
# library's templates instantiated in those files are left out. docs/sample-pack.md names what of it
# stays unrun, each with its reason.
# Usage: scripts/level-coverage.sh [BUILD_DIR]   (default build-cov, configured and built here; JOBS
# routes are played at once, 4 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-cov}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSPROCKLET_TESTS=OFF -DCMAKE_C_FLAGS=--coverage \
  -DCMAKE_CXX_FLAGS=--coverage -DCMAKE_EXE_LINKER_FLAGS=--coverage >/dev/null
cmake --build "$build" -j"${JOBS:-4}" --target sprocklet level_routes sample_pack >/dev/null
find "$build" -name '*.gcda' -delete
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each route is played from a tree of its own whose routes directory holds it under its level's
# name, so that a secret route is played as its level's.
play() {
  local route=$1 name level tree
  name=$(basename "$route" .txt)
  level=${name#level}
  level=${level%-secret}
  tree=$work/$name
  mkdir -p "$tree/engine/host" "$tree/samplepack_levels/routes"
  ln -s "$(realpath "$build/engine/host/sprocklet")" "$tree/engine/host/sprocklet"
  ln -s "$(realpath "$build/data")" "$tree/data"
  cp "$route" "$tree/samplepack_levels/routes/level$level.txt"
  scripts/play-levels.sh "$tree" "$level" >/dev/null 2>&1 || echo "$name: not completed by its route" >&2
}
export -f play
export build work
ls "$build"/samplepack_levels/routes/level*.txt | xargs -P "${JOBS:-4}" -I{} bash -c 'play {}'
echo "=== what no route runs: FILE:LINE: a function that never ran, or one that ran and its lines that"
echo "=== did not (LINE* ran, but a branch of it never did)"
# Every object of the game is read, so that a header's inline function counts as run when any file
# that includes it ran it; only the game's own sources in game/objects and game/play are listed,
# not the standard library's templates instantiated in them. gcov runs where the object was compiled:
# from anywhere else a source named by a relative path is not found, and gcov lists none of it.
find "$(realpath "$build/game")" -name '*.gcda' | sort | while read -r gcda; do
  (cd "${gcda%%/CMakeFiles/*}" && gcov -t -b "$gcda" 2>/dev/null)
done |
  awk -v root="$PWD" '
    /^ *-: *0:Source:/ {
      path = substr($0, index($0, "Source:") + 7)
      if (index(path, root "/") == 1) path = substr(path, length(root) + 2)
      while (path ~ /^\.\.?\//) sub(/^\.\.?\//, "", path)
      keep = path ~ /^game\/(objects|play)\/[^\/]+$/
      fn = ""
      next
    }
    !keep { next }
    /^function / {
      fn = path SUBSEP $2
      if (!(fn in calls)) { calls[fn] = 0; first[fn] = "" }
      calls[fn] += $4
      starting = fn
      next
    }
    /^ *[^ :]+: *[0-9]+:/ {
      split($0, part, ":")
      count = part[1]
      gsub(/ /, "", count)
      if (count == "-" || fn == "") next
      line = part[2] + 0
      if (starting != "") { if (first[starting] == "") first[starting] = line; starting = "" }
      key = path SUBSEP line
      owner[key] = fn
      if (count ~ /^[#=]+$/) { if (!(key in state)) state[key] = "unrun" }
      else if (count ~ /\*$/) { if (state[key] != "run") state[key] = "partly" }
      else state[key] = "run"
    }
    END {
      for (fn in calls) {
        functions++
        split(fn, f, SUBSEP)
        if (calls[fn] == 0) { never++; printf "%s\t%d\t%s never runs\n", f[1], first[fn], f[2] }
      }
      for (key in state) {
        lines++
        if (state[key] == "run") continue
        if (state[key] == "partly") { partly++ } else { unrun++; if (calls[owner[key]] == 0) continue }
        split(key, k, SUBSEP)
        if (calls[owner[key]] > 0) missed[owner[key]] = missed[owner[key]] " " k[2] (state[key] == "partly" ? "*" : "")
      }
      for (fn in missed) {
        split(fn, f, SUBSEP)
        n = split(substr(missed[fn], 2), ln, " ")
        for (i = 2; i <= n; i++)
          for (j = i; j > 1 && ln[j - 1] + 0 > ln[j] + 0; j--) { t = ln[j]; ln[j] = ln[j - 1]; ln[j - 1] = t }
        text = ""
        for (i = 1; i <= n; i++) text = text " " ln[i]
        printf "%s\t%d\t%s, lines%s\n", f[1], first[fn], f[2], text
      }
      printf "~\t0\t%d of %d functions never run; %d of %d lines never run, %d more partly\n", never, functions, unrun, lines, partly
    }' |
  LC_ALL=C sort -t$'\t' -k1,1 -k2,2n | awk -F'\t' '$1 == "~" { print "=== " $3; next } { print $1 ":" $2 ": " $3 }' | c++filt
