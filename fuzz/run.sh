#!/usr/bin/env bash
# Runs every fuzz program of a fuzz build for a set time, at most JOBS at once, and fails when
# any of them finds a crash, a leak, a timeout or an out-of-memory.
#     fuzz/run.sh BUILD SECONDS [JOBS] [TARGET...]
# Each program starts from fuzz/corpus/<target> and fuzz/regressions/<target> and keeps what it
# learns in BUILD/fuzz-corpus/<target>; findings go to BUILD/fuzz-findings/<target>/ and the
# output to BUILD/fuzz-logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD="${1:?usage: fuzz/run.sh BUILD SECONDS [JOBS] [TARGET...]}"
SECONDS_EACH="${2:?usage: fuzz/run.sh BUILD SECONDS [JOBS] [TARGET...]}"
JOBS="${3:-$(nproc)}"
shift $(( $# < 3 ? $# : 3 ))

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for program in "$BUILD"/fuzz/fuzz_*; do
    [ -x "$program" ] && targets+=("${program##*/fuzz_}")
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no fuzz programs in $BUILD/fuzz (make fuzz-build)" >&2
  exit 1
fi

logs="$BUILD/fuzz-logs"
mkdir -p "$logs"
export SHOWCASE_ASSETS="$PWD/assets"
# Inputs are written to files for the readers that take files: keep them in memory where possible.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR="${TMPDIR:-/dev/shm}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local target="$1"
  local work="$BUILD/fuzz-corpus/$target" findings="$BUILD/fuzz-findings/$target"
  mkdir -p "$work" "$findings"
  local inputs=("$work" "fuzz/corpus/$target")
  [ -d "fuzz/regressions/$target" ] && inputs+=("fuzz/regressions/$target")
  # An input may take 10 s and 2 GB; no single allocation may be larger than that either.
  set +e
  "$BUILD/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" "${inputs[@]}" \
    > "$logs/$target.log" 2>&1
  echo $? > "$logs/$target.rc"
}

echo "Fuzzing ${#targets[@]} targets for ${SECONDS_EACH} s each, $JOBS at once (logs in $logs)."
for target in "${targets[@]}"; do
  rm -f "$logs/$target.rc"
  run_one "$target" &
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
done
wait

failed=0
printf '%-20s %-10s %12s %10s  %s\n' target result runs exec/s finding
for target in "${targets[@]}"; do
  log="$logs/$target.log"
  rc="$(cat "$logs/$target.rc" 2>/dev/null || echo 1)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  result=ok
  if [ "$rc" != 0 ]; then
    failed=1
    if grep -q "ERROR: LeakSanitizer" "$log"; then result=leak
    elif grep -q "ALARM: working on the last Unit" "$log"; then result=timeout
    elif grep -q "out-of-memory\|allocation-size-too-big" "$log"; then result=memory
    else result=crash
    fi
  fi
  finding="$(sed -n 's/^.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)"
  printf '%-20s %-10s %12s %10s  %s\n' "$target" "$result" "${runs:--}" "${rate:--}" "$finding"
done

if [ "$failed" -ne 0 ]; then
  for target in "${targets[@]}"; do
    [ "$(cat "$logs/$target.rc" 2>/dev/null || echo 1)" = 0 ] && continue
    echo
    echo "=== $target: the report ($logs/$target.log)"
    # The report from its first line: the top frames of each stack below the sanitizer's and
    # libFuzzer's own, no shadow-memory map.
    awk '/==[0-9]+== ?ERROR|runtime error:|ALARM:|^fuzz: |terminate called/ { on = 1 }
         /^Shadow bytes|^MS: [0-9]/ { on = 0 }
         !on { next }
         /^ *#[0-9]+ / {
           if (/ in (__sanitizer|__asan|__lsan|__interceptor|fuzzer::|fuzz::|LLVMFuzzerTestOneInput|std::|operator new|malloc|calloc|realloc)/) next
           if (++frames > 6) next
         }
         !/^ *#[0-9]+ / { frames = 0 }
         { print; if (++n == 40) exit }' \
      "$logs/$target.log"
  done
  echo
  echo "fuzz: findings above. Once its fault is fixed, keep each as a regression input:" >&2
  echo "  cp $BUILD/fuzz-findings/<target>/<file> fuzz/regressions/<target>/<what-it-is>" >&2
  exit 1
fi
