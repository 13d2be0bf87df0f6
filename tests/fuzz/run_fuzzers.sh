#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for SECONDS (default 300), starting from the seed corpus in
# tests/fuzz/corpus/. Prints executions and coverage per target, and fails
# when a target finds a crash, a hang or a broken property; the input that
# did it is kept in build/fuzz/runs/. The readers of Tiled files and the
# tileset picture run with a small stack and tight memory limits, so that an
# input that recurses deep or allocates by a size it claims is found, not
# let through by a large machine.
#   bash tests/fuzz/run_fuzzers.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(cel_builder bgd_builder file_edges round_trip scanner tmx tmj csv tileset_picture)

# Memory (MiB of RSS, and of one allocation) and stack (KiB) per target.
limits_of() {
  case $1 in
    tmx | tmj | csv) echo "512 128 1024" ;;  # a file is read to 32 MiB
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
for target in "${targets[@]}"; do
  corpus="$runs/$target.corpus"
  log="$runs/$target.log"
  mkdir -p "$corpus"
  read -r rss malloc stack <<<"$(limits_of "$target")"
  if (ulimit -s "$stack" && exec build/fuzz/tests/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb="$rss" -malloc_limit_mb="$malloc" -print_final_stats=1 -artifact_prefix="$runs/$target-" \
      "$corpus" "tests/fuzz/corpus/$target") >"$log" 2>&1; then
    result=clean
    passed=$((passed + 1))
  else
    result=FOUND
    failed=$((failed + 1))
  fi
  executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' || true)
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  [ -n "$executions" ] || executions=$(printf '%s' "$last" | sed -E 's/^#([0-9]+).*/\1/')
  cov=$(printf '%s' "$last" | grep -o 'cov: [0-9]*' | awk '{print $2}' || true)
  ft=$(printf '%s' "$last" | grep -o 'ft: [0-9]*' | awk '{print $2}' || true)
  peak=$(grep -o 'stat::peak_rss_mb: *[0-9]*' "$log" | awk '{print $2 "MiB"}' || true)
  printf '%-16s %12s %10s %8s %8s %9s  %s\n' "$target" "$seconds" "${executions:--}" "${cov:--}" "${ft:--}" \
    "${peak:--}" "$result"
  if [ "$result" != clean ]; then
    tail -n 40 "$log"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
