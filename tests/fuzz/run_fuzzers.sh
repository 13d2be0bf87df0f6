#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for SECONDS (default 300), starting from the seed corpus in
# tests/fuzz/corpus/. Prints executions and coverage per target, and fails
# when a target finds a crash, a hang or a broken property; the input that
# did it is kept in build/fuzz/runs/. The readers of Tiled files and the
# tileset picture run with a small stack and tight memory limits, so that an
# input that recurses deep or allocates by a size it claims is found, not
# let through by a large machine. The readers that once took quadratic time
# run a second time on large inputs, each within a time limit.
#   bash tests/fuzz/run_fuzzers.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(cel_builder bgd_builder file_edges round_trip scanner tmx tmj csv cell_list
  tileset_picture objects)
# The readers that took time quadratic in their input once run again on
# large inputs (mutations of a large seed of each), each input within a
# time limit that a linear reader keeps and a quadratic one does not.
large_targets=(tmx tmj cell_list)

# Memory (MiB of RSS, and of one allocation) and stack (KiB) per target.
limits_of() {
  case $1 in
    tmx | tmj | csv | cell_list) echo "512 128 1024" ;;  # a file is read to 32 MiB
    objects) echo "512 64 1024" ;;  # read in place: nothing is allocated
    large) echo "1536 256 1024" ;;  # megabytes of input, and the sanitizers' shadow of them
    tileset_picture) echo "1024 300 1024" ;;  # an image is decoded to 256 MiB
    *) echo "2048 0 8192" ;;
  esac
}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

runs=build/fuzz/runs
rm -rf "$runs"
mkdir -p "$runs"
passed=0
failed=0
printf '%-16s %12s %10s %8s %8s %9s  %s\n' target seconds executions cov ft peak_rss result
# Runs TARGET under the limits of LIMITS (a target, or large) into LOG,
# named NAME in the table, with the rest of the words given to libFuzzer;
# counts it passed or failed.
fuzz_run() {
  local target=$1 limits=$2 name=$3 log=$4
  shift 4
  local rss malloc stack result
  read -r rss malloc stack <<<"$(limits_of "$limits")"
  if (ulimit -s "$stack" && exec build/fuzz/tests/fuzz/fuzz_$target -max_total_time="$seconds" \
      -rss_limit_mb="$rss" -malloc_limit_mb="$malloc" -print_final_stats=1 "$@") >"$log" 2>&1; then
    result=clean
    passed=$((passed + 1))
  else
    result=FOUND
    failed=$((failed + 1))
  fi
  local executions last cov ft peak
  executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' || true)
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  [ -n "$executions" ] || executions=$(printf '%s' "$last" | sed -E 's/^#([0-9]+).*/\1/')
  cov=$(printf '%s' "$last" | grep -o 'cov: [0-9]*' | awk '{print $2}' || true)
  ft=$(printf '%s' "$last" | grep -o 'ft: [0-9]*' | awk '{print $2}' || true)
  peak=$(grep -o 'stat::peak_rss_mb: *[0-9]*' "$log" | awk '{print $2 "MiB"}' || true)
  printf '%-16s %12s %10s %8s %8s %9s  %s\n' "$name" "$seconds" "${executions:--}" "${cov:--}" "${ft:--}" \
    "${peak:--}" "$result"
  if [ "$result" != clean ]; then
    tail -n 40 "$log"
  fi
}

for target in "${targets[@]}"; do
  mkdir -p "$runs/$target.corpus"
  fuzz_run "$target" "$target" "$target" "$runs/$target.log" -timeout=10 -artifact_prefix="$runs/$target-" \
    "$runs/$target.corpus" "tests/fuzz/corpus/$target"
done

# Large seeds, made here: an infinite map of 65,025 one-tile chunks (TMX and
# TMJ), class values of a gigabyte of paths and a large template laid into
# 20,000 objects, and a cell list of 400,000 entries.
python3 - "$runs" <<'SEEDS'
import json, os, sys
runs = sys.argv[1]
side = 255
for target in ('tmx', 'tmj', 'cell_list'):
    os.makedirs(os.path.join(runs, target + '.large-seeds'), exist_ok=True)
head = ('<map orientation="orthogonal" width="16" height="16" tilewidth="8" tileheight="8" infinite="1">'
        '<tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="255"/>'
        '<layer name="cells" width="16" height="16"><data encoding="csv">\n')
with open(os.path.join(runs, 'tmx.large-seeds', 'chunks.tmx'), 'w') as out:
    out.write(head + ''.join('<chunk x="%d" y="%d" width="1" height="1">%d</chunk>\n' % (i % side, i // side, 1 + i % 200)
                             for i in range(side * side)) + '</data></layer></map>\n')
with open(os.path.join(runs, 'tmj.large-seeds', 'chunks.tmj'), 'w') as out:
    json.dump({'type': 'map', 'orientation': 'orthogonal', 'width': 16, 'height': 16, 'tilewidth': 8, 'tileheight': 8,
               'infinite': True, 'tilesets': [{'firstgid': 1, 'name': 't', 'tilecount': 255, 'tilewidth': 8,
                                               'tileheight': 8}],
               'layers': [{'type': 'tilelayer', 'name': 'cells', 'width': 16, 'height': 16,
                           'chunks': [{'x': i % side, 'y': i // side, 'width': 1, 'height': 1, 'data': [1]}
                                      for i in range(side * side)]},
                          {'type': 'objectgroup', 'name': 'things', 'objects': [{}] * 100000}]}, out)
# Class values whose members' paths flatten into a gigabyte (a 100 KB name
# over 10,000 members), and 20,000 objects of a template of 4 KB of text.
start = ('<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8"><tileset firstgid="1" '
         'name="t" tilewidth="8" tileheight="8" tilecount="1"/><layer name="g" width="1" height="1"><data '
         'encoding="csv">1</data></layer><objectgroup name="o">')
members = ''.join('<property name="m%d" value="0"/>' % i for i in range(10000))
with open(os.path.join(runs, 'tmx.large-seeds', 'wide-class.tmx'), 'w') as out:
    out.write(start + '<object id="1" x="0" y="0"><properties><property name="%s" type="class"><properties>%s'
              '</properties></property></properties></object></objectgroup></map>' % ('n' * 100000, members))
with open(os.path.join(runs, 'tmx.large-seeds', 'templated.tmx'), 'w') as out:
    out.write(start + ''.join('<object id="%d" template="big.tx" x="0" y="0"/>' % (i + 1) for i in range(20000)) +
              '</objectgroup></map>')
with open(os.path.join(runs, 'tmj.large-seeds', 'wide-class.tmj'), 'w') as out:
    json.dump({'type': 'map', 'orientation': 'orthogonal', 'width': 1, 'height': 1, 'tilewidth': 8, 'tileheight': 8,
               'tilesets': [{'firstgid': 1, 'name': 't', 'tilecount': 1, 'tilewidth': 8, 'tileheight': 8}],
               'layers': [{'type': 'tilelayer', 'name': 'g', 'width': 1, 'height': 1, 'data': [1]},
                          {'type': 'objectgroup', 'name': 'o', 'objects': [
                              {'id': 1, 'x': 0, 'y': 0, 'properties': [
                                  {'name': 'n' * 100000, 'type': 'class',
                                   'value': {'m%d' % i: 0 for i in range(10000)}}]}]}]}, out)
with open(os.path.join(runs, 'cell_list.large-seeds', 'long.json'), 'w') as out:
    out.write('{"cells": [' + ','.join(['{}'] * 400000) + ']}')
SEEDS
for target in "${large_targets[@]}"; do
  [[ " ${targets[*]} " == *" $target "* ]] || continue
  fuzz_run "$target" large "$target (large)" "$runs/$target.large.log" -timeout=20 -max_len=8000000 \
    -artifact_prefix="$runs/$target-large-" "$runs/$target.large-seeds"
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
