#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for a set time, all at once.
# usage: scripts/fuzz.sh [SECONDS] [JOBS]    (make fuzz FUZZ_SECONDS=60)
# Each target starts from its kept corpus (fuzz/corpus/NAME, the found cases) plus the
# generated files of its kind from another build's resources (make test or make run makes
# them); what it finds is left in build/fuzz/findings/NAME/.
# Without clang and libFuzzer it says so and stops: make test still replays the corpus.
set -uo pipefail
SECONDS_EACH=${1:-60}
JOBS=${2:-$(nproc)}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build/fuzz

if ! command -v clang++ >/dev/null 2>&1 ||
   ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer - -o /tmp/starpunch-fuzz-probe.$$ >/dev/null 2>&1; then
  echo "make fuzz: skipped: clang++ with libFuzzer is not installed (scripts/install-deps.sh --fuzz installs it)"
  exit 0
fi
rm -f /tmp/starpunch-fuzz-probe.$$

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTARPUNCH_FUZZ=ON -DSTARPUNCH_SANITIZE=ON -DSTARPUNCH_TESTS=OFF -DSTARPUNCH_BENCH=OFF >/dev/null || exit 1
targets=()
for src in "$ROOT"/fuzz/targets/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]/#/fuzz_}" || exit 1

# Generated files the game reads, as seeds for the targets that read their kind.
RESOURCES=""
for r in "$ROOT/build/test/resources" "$ROOT/build/run/resources"; do [ -d "$r" ] && RESOURCES=$r && break; done
seed() {  # seed NAME FIND-ARGS...
  local name=$1; shift
  [ -n "$RESOURCES" ] || return 0
  find "$RESOURCES" "$@" -type f -size -200k 2>/dev/null | head -200 |
    while read -r f; do cp "$f" "$BUILD/corpus/$name/seed-$(echo "$f" | md5sum | cut -c1-12)"; done
}
status=0
for t in "${targets[@]}"; do
  rm -rf "$BUILD/corpus/$t" "$BUILD/findings/$t"
  mkdir -p "$BUILD/corpus/$t" "$BUILD/findings/$t"
  cp "$ROOT/fuzz/corpus/$t/"* "$BUILD/corpus/$t/"
done
seed skeleton -path '*spine-data*' -name '*.json'
seed frame_table -path '*image_sheets*' -name '*.json'

echo "fuzzing ${#targets[@]} targets for ${SECONDS_EACH} s each, side by side"
for t in "${targets[@]}"; do
  (cd "$BUILD/findings/$t" &&
   ASAN_OPTIONS=detect_leaks=1 "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
     -max_len=65536 -print_final_stats=1 -artifact_prefix="$BUILD/findings/$t/" "$BUILD/corpus/$t" \
     >"$BUILD/findings/$t/log.txt" 2>&1) &
done
wait
for t in "${targets[@]}"; do
  log=$BUILD/findings/$t/log.txt
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$')
  rss=$(grep -o 'stat::peak_rss_mb: *[0-9]*' "$log" | grep -o '[0-9]*$')
  found=$(find "$BUILD/findings/$t" -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' | wc -l)
  if [ "$found" -gt 0 ]; then
    status=1
    echo "  $t: FOUND $found (inputs in build/fuzz/findings/$t/, log in $log)"
  else
    echo "  $t: ${runs:-?} inputs in $SECONDS_EACH s (${rate:-?}/s, peak ${rss:-?} MB), nothing found"
  fi
done
exit $status
