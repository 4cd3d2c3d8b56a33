#!/usr/bin/env bash
# Plays every level's route and every secret route in the program built for coverage (gcc
# --coverage), headless and drawing, and lists what of the level objects (game/objects) and the
# in-level play (game/play) no route runs: each function that never ran, and for those that ran, the
# lines that did not. docs/sample-pack.md names what of it stays unrun, each with its reason.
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
echo "=== what no route runs, by file: functions that never ran, and lines not run in those that did"
find "$build/game" -name '*.gcda' \( -path '*/objects/*' -o -path '*/play/*' \) | sort | while read -r gcda; do
  source=$(basename "$gcda" .gcda)
  source=${source%.o}
  file=$(find game/objects game/play -name "$source" | head -1)
  [[ -n $file ]] || continue
  (cd "$work" && gcov -t -b "$(realpath "$OLDPWD/$gcda")" 2>/dev/null) |
    awk -v file="$file" '
      /^function / { fn = $2; if ($4 == 0) never[fn] = 1; next }
      /#####:/ { split($0, p, ":"); gsub(/ /, "", p[2]); lines[fn] = lines[fn] " " p[2] }
      END {
        for (f in never) printf "%s: %s never runs\n", file, f
        for (f in lines) if (!(f in never)) printf "%s: %s, lines%s\n", file, f, lines[f]
      }' | c++filt | sort
done
