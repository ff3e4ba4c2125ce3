#!/usr/bin/env bash
# Long headless runs (`make soak`; minutes, so not in CI).
#     tools/soak.sh SANITIZER_BUILD RELEASE_BUILD
# 1. Each soak scene runs SOAK_FRAMES frames (default 20000) in the sanitizer build: any
#    sanitizer finding (a leak included), an error in the log or a non-zero exit fails.
# 2. Each runs again in the Release build for a tenth of the frames and for all of them: the
#    peak memory of the long run must stay within SOAK_GROWTH_PERCENT (default 5) of the short.
# Logs and figures go to out/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."

SANITIZER_BUILD="${1:?usage: tools/soak.sh SANITIZER_BUILD RELEASE_BUILD}"
RELEASE_BUILD="${2:?usage: tools/soak.sh SANITIZER_BUILD RELEASE_BUILD}"
FRAMES="${SOAK_FRAMES:-20000}"
SHORT=$((FRAMES / 10))
GROWTH="${SOAK_GROWTH_PERCENT:-5}"
read -r -a SCENES <<< "${SOAK_SCENES:-AvatarViewer Space}"
OUT=out/soak
mkdir -p "$OUT"

failed=0
fail() {
  echo "soak: $*" >&2
  failed=1
}

# A headless run of SCENE for N frames with BINARY; the log and the error output go to OUT.
run() {
  local binary="$1" scene="$2" frames="$3" name="$4"
  shift 4
  "$@" "$binary" --headless --scene "$scene" --frames "$frames" --seed 1 --log "$OUT/$name.log" \
    2> "$OUT/$name.err"
}

echo "Soak: ${SCENES[*]}, $FRAMES frames each under the sanitizers."
for scene in "${SCENES[@]}"; do
  start=$SECONDS
  # shellcheck disable=SC1091
  if ! (source "$SANITIZER_BUILD/sanitizer.env" && run "$SANITIZER_BUILD/showcase" "$scene" "$FRAMES" "$scene.sanitizers"); then
    fail "$scene under the sanitizers exited with an error ($OUT/$scene.sanitizers.err):"
    head -30 "$OUT/$scene.sanitizers.err" >&2
  fi
  if grep -q '^error: ' "$OUT/$scene.sanitizers.log"; then
    fail "$scene logged errors ($OUT/$scene.sanitizers.log):"
    grep -m 10 '^error: ' "$OUT/$scene.sanitizers.log" >&2
  fi
  echo "  $scene: $((SECONDS - start)) s"
done

peak_kb() {
  sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$1"
}

echo "Peak memory of Release runs: $SHORT frames against $FRAMES (at most +$GROWTH %)."
printf '  %-14s %14s %14s %9s\n' scene "$SHORT frames" "$FRAMES frames" growth
for scene in "${SCENES[@]}"; do
  for frames in "$SHORT" "$FRAMES"; do
    if ! run "$RELEASE_BUILD/showcase" "$scene" "$frames" "$scene.release.$frames" \
         /usr/bin/time -v -o "$OUT/$scene.release.$frames.time"; then
      fail "$scene ($frames frames, Release) exited with an error ($OUT/$scene.release.$frames.err)"
    fi
  done
  short_kb="$(peak_kb "$OUT/$scene.release.$SHORT.time")"
  long_kb="$(peak_kb "$OUT/$scene.release.$FRAMES.time")"
  growth="$(awk -v a="$short_kb" -v b="$long_kb" 'BEGIN { printf "%+.1f", (b - a) * 100 / a }')"
  printf '  %-14s %11s kB %11s kB %8s %%\n' "$scene" "$short_kb" "$long_kb" "$growth"
  if awk -v a="$short_kb" -v b="$long_kb" -v g="$GROWTH" 'BEGIN { exit !((b - a) * 100 > g * a) }'; then
    fail "$scene: the peak memory grew by $growth % from $SHORT to $FRAMES frames"
  fi
done

if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "Soak passed."
