#!/usr/bin/env bash
# Plays levels of the sample pack in the program, headless and drawing every frame, each by its
# route (BUILD/samplepack_levels/routes/levelN.txt, a journal), and checks that each is completed
# through its door without a death (the level's record in allinfo.dat), or for the mini-game's
# course (20) that the course is won. Under a sanitizer build a report stops the program, and the
# level fails.
# Usage: scripts/play-levels.sh BUILD_DIR LEVEL... (a LEVEL may be a range FIRST:LAST)
set -euo pipefail
build=${1:?usage: scripts/play-levels.sh BUILD_DIR LEVEL...}
shift
program=$build/engine/host/sprocklet
routes=$build/samplepack_levels/routes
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
failed=0
for level in "${levels[@]}"; do
  route=$routes/level$level.txt
  if [[ ! -f $route ]]; then
    echo "level $level: no route at $route" >&2
    failed=$((failed + 1))
    continue
  fi
  # The route's header says how many frames it plays; the door and the menu's fade take a few more.
  play=$(grep -o '[0-9]* frames of play' "$route" | head -1 | cut -d' ' -f1)
  last=$(grep -v '^#' "$route" | tail -1 | cut -d' ' -f1)
  frames=$((last + ${play:-3000} + 400))
  args=(--level "$level" --character 0)
  [[ $level == 20 ]] && args=(--verbose)
  ok=0
  if "$program" --headless --display 480x320 "${args[@]}" --frames "$frames" --journal "$route" \
    --root "$work/root" --data "$build/data" >"$work/out" 2>"$work/err"; then
    if [[ $level == 20 ]]; then
      grep -q "sprocklet: mode 14 -> 0" "$work/out" && ok=1
    elif grep -q "sprocklet: level $level completed in" "$work/out"; then
      # Word 47 of the level's 96-word record: its deaths before its first completion.
      deaths=$(od -An -t d4 -j $((4 * (level * 96 + 47))) -N 4 "$work/root/data/allinfo.dat" | tr -d ' ')
      [[ $deaths == 0 ]] && ok=1
    fi
  fi
  if [[ $ok == 1 ]]; then
    if [[ $level == 20 ]]; then
      echo "level $level: the course won"
    else
      echo "level $level: $(grep -o "completed in .*" "$work/out" | head -1), no death"
    fi
  else
    echo "level $level: NOT completed by its route without a death" >&2
    tail -20 "$work/err" >&2
    grep "sprocklet: level $level\|sprocklet: mode" "$work/out" >&2 || true
    failed=$((failed + 1))
  fi
  rm -rf "$work/root"
done
echo "play-levels: ${#levels[@]} levels, $failed not completed by their routes"
[[ $failed == 0 ]]
