#!/usr/bin/env bash
# Runs the built showcase. Where a display exists it opens the app's window at the menu;
# otherwise it takes a headless tour of every scene of the build order and prints where the
# pictures and logs are.
set -euo pipefail
BUILD="${1:-build}"
BIN="$BUILD/showcase"
OUT="${SHOWCASE_TOUR_DIR:-out/tour}"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$BIN" --window
fi

mkdir -p "$OUT"
echo "No display here: a headless tour of every scene (pictures and logs in $OUT)."
"$BIN" --headless --tour "$OUT"
echo "Pictures: $(ls "$OUT"/*.png | wc -l) in $OUT"
