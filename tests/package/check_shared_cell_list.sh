#!/usr/bin/env bash
# A game project whose maps share one cell list, built at -j 8 with Ninja
# and with Makefiles against PREFIX: every map's tiles end in the list, and
# each BGD file is what the final list gives its map (a frozen import over
# the list makes the same bytes).
#   bash tests/package/check_shared_cell_list.sh PREFIX
# check_linux_packages.sh runs it on an install prefix.
set -euo pipefail
prefix=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "shared cell list: $*" >&2; exit 1; }

maps=8
# map N: 64 x 64 tiles of t.tsx, the sixteen from 16 N on.
write_project() {
  local dir=$1
  mkdir -p "$dir"
  printf '<tileset name="t" tilewidth="8" tileheight="8" tilecount="256"/>\n' > "$dir/t.tsx"
  {
    echo 'cmake_minimum_required(VERSION 3.20)'
    echo 'project(shared_list NONE)'
    echo 'find_package(Tilewright REQUIRED)'
  } > "$dir/CMakeLists.txt"
  local outputs=""
  for ((n = 0; n < maps; n++)); do
    awk -v first=$((16 * n)) 'BEGIN {
      printf "<map orientation=\"orthogonal\" width=\"64\" height=\"64\" tilewidth=\"8\" tileheight=\"8\">"
      printf "<tileset firstgid=\"1\" source=\"t.tsx\"/><layer name=\"g\" width=\"64\" height=\"64\"><data encoding=\"csv\">"
      for (at = 0; at < 64 * 64; at++) printf "%s%d", (at ? "," : ""), first + 1 + at % 16
      print "</data></layer></map>" }' > "$dir/m$n.tmx"
    echo "tilewright_add_map(OUTPUT m$n.bgd TILED m$n.tmx CELL_LIST shared.cells.json)" >> "$dir/CMakeLists.txt"
    outputs="$outputs m$n.bgd"
  done
  echo "add_custom_target(maps ALL DEPENDS$outputs)" >> "$dir/CMakeLists.txt"
}

check_build() {
  local dir=$1
  local list=$dir/shared.cells.json
  local cells
  cells=$(grep -o '"tile":' "$list" | wc -l)
  [ "$cells" -eq $((16 * maps)) ] || fail "$dir: the list holds $cells cells, not $((16 * maps))"
  for ((n = 0; n < maps; n++)); do
    "$prefix/bin/mapimport" -q --frozen --cell-list "$list" -o "$scratch/again.bgd" "$dir/m$n.tmx" ||
      fail "$dir: m$n.tmx has a tile the final list lacks"
    cmp -s "$scratch/again.bgd" "$dir/build/m$n.bgd" || fail "$dir: m$n.bgd holds cells the final list gives other tiles"
  done
}

for generator in Ninja "Unix Makefiles"; do
  dir=$scratch/${generator// /_}
  write_project "$dir"
  cmake -S "$dir" -B "$dir/build" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null ||
    fail "the project does not configure with $generator"
  cmake --build "$dir/build" -j 8 >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log" >&2; fail "the $generator build failed"; }
  check_build "$dir"
done
