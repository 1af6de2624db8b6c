#!/usr/bin/env bash
# Peak memory of a long headless run of a player past the lessons: fight keys and control taps
# all the way, and a navigation button every ~2 s (the menu's PLAY, the stage screen's FIGHT,
# the results screen's NEXT / Menu / Rematch, a pose alert's NO, an alert's YES, the
# championship's CONTINUE), so the run goes round menus, fights and ladders as a player would
# for hours. Prints the resident memory every few seconds and the peak; for builds without
# the sanitizers (make build-run's, or a build/compare one). KEEP=1 keeps the run's folder.
#
#   bench/memory_run.sh [FRAMES] [BINARY] [RESOURCES]
#
# FRAMES defaults to 300000 (about 290 fights); BINARY to build/run/src/starpunch.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:-300000}
bin=${2:-$root/build/run/src/starpunch}
res=${3:-$(dirname "$(dirname "$bin")")/resources}
work=$(mktemp -d "${TMPDIR:-/tmp}/starpunch-memory.XXXXXX")
[ -n "${KEEP:-}" ] && echo "kept in $work" || trap 'rm -rf "$work"' EXIT

python3 - "$frames" >"$work/run.input" <<'PY'
import sys
frames = int(sys.argv[1])
end = frames * 1000 // 30
nav = [(825, 592), (842, 598), (815, 565), (340, 484), (815, 470), (630, 560), (700, 598), (815, 565)]
keys = ["J", "K", "D", "J", "A", "L"]
print("3000 tap 541 342")
t, n = 4000, 0
while t < end:
    print("%d key %s" % (t, keys[n % len(keys)]))
    if n % 3 == 0:
        print("%d tap 870 400" % (t + 50))
    if n % 10 == 0:
        x, y = nav[(n // 10) % len(nav)]
        print("%d tap %d %d" % (t + 100, x, y))
    t += 200
    n += 1
PY

# A player past the lessons (the record is stored scrambled: scripts/save_record.py).
mkdir -p "$work/docs"
python3 -c "
import json, sys
sys.path.insert(0, '$root/scripts')
from save_record import encode
flags = {k: 1 for k in ['ftu_opensGame', 'ftu_selectChar', 'ftu_clickPlay', 'ftu_win1', 'ftu_win2', 'ftu_win3']}
flags['lastTutorialIndex'] = 3
open('$work/docs/themainstate.json', 'w').write(encode(json.dumps(flags)))
"

STARPUNCH_API_URL= STARPUNCH_API_PRIVATEKEY= SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$bin" --headless --seed 3 --resources "$res" --documents "$work/docs" --frames "$frames" \
  --input "$work/run.input" >"$work/log" 2>&1 &
pid=$!
start=$(date +%s)
peak=0
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
  echo "t=$(( $(date +%s) - start ))s rss=$(( ${rss:-0} / 1024 )) MiB peak=$(( peak / 1024 )) MiB"
  sleep 3
done
wait "$pid" || { echo "the run failed:"; tail -20 "$work/log"; exit 1; }
echo "fights: $(grep -c 'game: state COUNTDOWN -> PLAY' "$work/log")"
echo "peak resident: $(( peak / 1024 )) MiB over $frames frames"
