#!/usr/bin/env bash
# Runs the built showcase. Where a display exists it opens the app at the menu; otherwise it
# takes a short headless tour of every scene of the build order and prints where the logs are.
set -euo pipefail
BUILD="${1:-build}"
BIN="$BUILD/showcase"
OUT="${SHOWCASE_TOUR_DIR:-out/tour}"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$BIN" --help | grep -q -- '--window'; then
  exec "$BIN" --window
fi

mkdir -p "$OUT"
echo "No display here: a headless tour of every scene (logs and scene dumps in $OUT)."
"$BIN" --list-scenes | while IFS=$'\t' read -r index name; do
  log="$OUT/scene-$index.log"
  "$BIN" --headless --scene "$index" --frames 300 --seed 7 --log "$log" --dump-scene "$OUT/scene-$index.json"
  echo "== scene $index: $name ($(wc -l < "$log") log lines)"
  head -n 12 "$log" | sed 's/^/   /'
done
