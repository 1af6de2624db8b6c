#!/usr/bin/env bash
# Plays the same headless runs on two builds and compares what they leave behind, byte for
# byte: the whole-game journey (tests/input_scripts/journey_*.input, five launches carrying one
# documents folder on, leg 5 from the record moved on to match 12 as tests/journey does) with
# its saved file and screenshots, and the first match (fight_match1.input) with a screenshot
# every few frames. Pictures that differ are decoded and their pixel differences reported.
#
#   scripts/compare-builds.sh BASE [HEAD]
#
# BASE and HEAD are git revisions, each built in Release (with debug info) in
# build/compare/<commit>/build/run from a detached checkout of it; HEAD defaults to the working tree,
# built in build/run/. Exit 0 when everything is byte-identical, 1 when anything differs
# (the report says what and by how much), 2 when a build or a run failed.
#   COMPARE_JOURNEY_EVERY (default 30), COMPARE_FIGHT_EVERY (default 5): screenshot spacing.
#   COMPARE_JOBS (default 4): build jobs. COMPARE_ONLY=fight plays the fight alone (quicker,
#   for trying a change).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
base_rev=${1:?usage: scripts/compare-builds.sh BASE [HEAD]}
head_rev=${2:-}
journey_every=${COMPARE_JOURNEY_EVERY:-30}
fight_every=${COMPARE_FIGHT_EVERY:-5}
jobs=${COMPARE_JOBS:-4}
out=$root/build/compare/runs
mkdir -p "$root/build/compare"

# build REV -> prints "BINARY RESOURCES"
build() {
  local rev=$1 src dir
  if [ -z "$rev" ]; then
    src=$root
    dir=$root/build/run
  else
    local sha
    sha=$(git rev-parse --verify "$rev^{commit}")
    # A checkout of its own, built where a worktree's build/run stands, so the compiler
    # cache serves it from other builds of the same sources.
    src=$root/build/compare/$sha
    dir=$src/build/run
    [ -d "$src" ] || git worktree add --detach "$src" "$sha" >/dev/null 2>&1
  fi
  cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTARPUNCH_TESTS=OFF -DSTARPUNCH_BENCH=OFF \
    >/dev/null || return 2
  cmake --build "$dir" -j "$jobs" --target starpunch >"$dir.build.log" 2>&1 || {
    tail -20 "$dir.build.log" >&2
    return 2
  }
  echo "$dir/src/starpunch $dir/resources"
}

# game BIN RES DOCS ARGS... : one headless launch, its log kept beside the documents.
game() {
  local bin=$1 res=$2 docs=$3
  shift 3
  STARPUNCH_API_URL= STARPUNCH_API_PRIVATEKEY= SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$bin" --headless --seed 7 --resources "$res" --documents "$docs" "$@" >>"$docs.log" 2>&1
}

# play KEY BIN RES: every run of one build into $out/KEY.
play() {
  local side=$1 bin=$2 res=$3 d=$out/$1
  rm -rf "$d"
  mkdir -p "$d/journey" "$d/fight"
  local legs=("journey_lesson1 2150" "journey_lesson2 3000" "journey_lesson3 2650" "journey_weapon 2600"
    "journey_match12 2000")
  [ "${COMPARE_ONLY:-}" = fight ] && legs=()
  for leg in "${legs[@]}"; do
    set -- $leg
    if [ "$1" = journey_match12 ]; then
      python3 "$root/scripts/save_record.py" "$d/journey/docs/themainstate.json" lastOpponent ZORBO 12 ||
        return 2
    fi
    game "$bin" "$res" "$d/journey/docs" --frames "$2" --input "$root/tests/input_scripts/$1.input" \
      --screenshot-every "$journey_every" "$d/journey/shots/$1" || {
      echo "$side: $1 failed (see $d/journey/docs.log)" >&2
      return 2
    }
  done
  game "$bin" "$res" "$d/fight/docs" --frames 2000 --input "$root/tests/input_scripts/fight_match1.input" \
    --screenshot-every "$fight_every" "$d/fight/shots" || {
    echo "$side: the fight failed (see $d/fight/docs.log)" >&2
    return 2
  }
}

# A commit's runs are kept (build/compare/runs/<commit>-<spacing>) and reused; the working
# tree's are made afresh each time.
key() {
  if [ -z "$1" ]; then echo "worktree-$journey_every-$fight_every${COMPARE_ONLY:+-$COMPARE_ONLY}"; else
    echo "$(git rev-parse --verify "$1^{commit}")-$journey_every-$fight_every${COMPARE_ONLY:+-$COMPARE_ONLY}"; fi
}
base_key=$(key "$base_rev")
head_key=$(key "$head_rev")
pids=()
for side in base head; do
  rev=$base_rev k=$base_key
  [ $side = head ] && rev=$head_rev k=$head_key
  [ $side = head ] && [ "$k" = "$base_key" ] && continue
  if [ -n "$rev" ] && [ -f "$out/$k/done" ]; then
    echo "$side: ${rev} (runs kept from before)"
    continue
  fi
  read -r bin res < <(build "$rev") || exit 2
  [ -x "$bin" ] || exit 2
  echo "$side: ${rev:-the working tree} ($bin)"
  (play "$k" "$bin" "$res" && touch "$out/$k/done") &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || exit 2; done
python3 "$root/scripts/compare_runs.py" "$out/$base_key" "$out/$head_key"
