#!/usr/bin/env bash
# Plays levels of the sample pack in the program, headless, as the steady player plays them (the
# arrow key's tilt right and a 6-frame tap every 15 frames, every 20 for odd levels), drawing every
# frame, and checks that each is completed through its door. Under a sanitizer build a report
# stops the program, and the level fails.
# Usage: scripts/play-levels.sh BUILD_DIR LEVEL... (a LEVEL may be a range FIRST:LAST)
set -euo pipefail
build=${1:?usage: scripts/play-levels.sh BUILD_DIR LEVEL...}
shift
program=$build/engine/host/sprocklet
[[ -x $program ]] || {
  echo "play-levels: no program at $program" >&2
  exit 2
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
levels=()
for arg in "$@"; do
  if [[ $arg == *:* ]]; then levels+=($(seq "${arg%:*}" "${arg#*:}")); else levels+=("$arg"); fi
done
frames=3000
failed=0
for level in "${levels[@]}"; do
  period=$((level % 2 ? 20 : 15))
  journal=$work/journal.txt
  {
    echo "0 tilt -0.5 0 0"
    for ((f = 0; f < frames; f += period)); do
      echo "$f touch down 0 240 200"
      echo "$((f + 6)) touch up 0 240 200"
    done
  } >"$journal"
  if "$program" --headless --display 480x320 --level "$level" --character 0 --frames "$frames" \
    --journal "$journal" --root "$work/root" --data "$build/data" >"$work/out" 2>"$work/err" &&
    grep -q "sprocklet: level $level completed in" "$work/out"; then
    echo "level $level: $(grep -o "completed in .*" "$work/out" | head -1)"
  else
    echo "level $level: NOT completed" >&2
    tail -20 "$work/err" >&2
    grep "sprocklet: level $level" "$work/out" >&2 || true
    failed=$((failed + 1))
  fi
  rm -rf "$work/root"
done
echo "play-levels: ${#levels[@]} levels, $failed not completed"
[[ $failed == 0 ]]
