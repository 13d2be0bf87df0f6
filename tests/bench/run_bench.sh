#!/usr/bin/env bash
# Prints time and peak memory of both tools on their largest inputs beside a
# tiny one: mapgen streams its map, so its memory should not grow with the
# map; tilegen holds its record table (8 bytes a cell) and nothing more.
# Figures only, no pass or fail.   bash tests/bench/run_bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-20}
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null
bin=$PWD/build/default
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

head -c 65025 /dev/urandom > big.raw
head -c 1 /dev/urandom > tiny.raw
awk 'BEGIN { for (i = 0; i < 65535; i++) printf "%d=%d,%d,%d,%d,1,1,0,%d,2,1,%d,1\r\n", i, i % 256, i % 199, i % 64, i % 512, i % 32, i % 8 }' > big.txt
echo '0=1,2,3,4,1,1,1,5,2,1,3,1' > tiny.txt

# measure NAME COMMAND...: mean wall time and largest peak RSS over the runs
measure() {
  local name=$1; shift
  local total_ns=0 peak=0 start end kb
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    # mapgen ends with 1 after a good build, so a status is no failure here
    kb=$( { /usr/bin/time -f '%M' "$@" </dev/null >/dev/null || true; } 2>&1 | tail -n 1)
    end=$(date +%s%N)
    total_ns=$((total_ns + end - start))
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  printf '%-32s %10.2f ms %10d KiB\n' "$name" "$(awk -v t="$total_ns" -v n="$runs" 'BEGIN { print t / n / 1e6 }')" "$peak"
}

printf '%-32s %13s %14s   (%s runs each; times include starting the process)\n' run 'mean time' 'peak RSS' "$runs"
measure 'mapgen, 1 position' "$bin/mapgen" -mw 1 -mh 1 -att on -atl 16 -map tiny.raw -o tiny.bgd
measure 'mapgen, 255 x 255 positions' "$bin/mapgen" -mw 255 -mh 255 -att on -atl 16 -map big.raw -o big.bgd
measure 'tilegen, 1 cell' "$bin/tilegen" -nc 1 -att on -atl 16 -cel tiny.txt -o tiny.cel
measure 'tilegen, 65535 cells' "$bin/tilegen" -nc 65535 -att on -atl 16 -cel big.txt -o big.cel
printf 'output sizes: %s bytes (BGD), %s bytes (CEL)\n' "$(wc -c < big.bgd)" "$(wc -c < big.cel)"
