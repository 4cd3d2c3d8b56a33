#!/usr/bin/env bash
# Walks every screen of the game (screens_bench's walk) at 480x320 and 1024x600, on a 5-6-5 and an
# 8-8-8 screen, with the drawing's speed-ups and with SPROCKLET_PLAIN_DRAW=1, and compares the
# pictures of each screen byte for byte: the speed-ups must change no pixel.
#   bench/plain_draw_check.sh BUILD/bench/screens_bench [OUT_DIR]
set -euo pipefail
bench=${1:?usage: plain_draw_check.sh SCREENS_BENCH [OUT_DIR]}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
failed=0
for display in 480x320 1024x600; do
  for depth in 16 24; do
    dir="$out/$display-$depth"
    rm -rf "$dir"
    # Both walks at once: each is one process with its own screen.
    "$bench" --frames 1 --startups 0 --display "$display" --depth "$depth" --shots "$dir/fast" \
      >"$dir.fast.log" 2>&1 &
    fast=$!
    SPROCKLET_PLAIN_DRAW=1 "$bench" --frames 1 --startups 0 --display "$display" --depth "$depth" \
      --shots "$dir/plain" >"$dir.plain.log" 2>&1 || { echo "plain walk failed: $dir.plain.log"; failed=1; }
    wait "$fast" || { echo "walk with speed-ups failed: $dir.fast.log"; failed=1; }
    shots=0
    for plain in "$dir"/plain/*.png; do
      [ -e "$plain" ] || continue
      shots=$((shots + 1))
      fast="$dir/fast/$(basename "$plain")"
      if ! cmp -s "$plain" "$fast"; then
        echo "differs: $display $depth-bit $(basename "$plain")"
        failed=1
      fi
    done
    if [ "$shots" -lt 16 ]; then
      echo "only $shots screens shot at $display $depth-bit"
      failed=1
    fi
    echo "$display $depth-bit: $shots screens compared"
  done
done
if [ "$failed" -ne 0 ]; then
  echo "plain draw check: FAILED (pictures in $out)"
  exit 1
fi
echo "plain draw check: every screen the same with and without the speed-ups"
