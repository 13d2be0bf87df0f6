#!/usr/bin/env bash
# The build steps of the CMake functions (cmake/tilewright_run.cmake, and a
# Tiled map's mapimport and tiledump --check run directly) with the programs
# of TOOL_DIR, each run through RUNNER (for the Windows programs, sh
# cmake/wine.sh): a clean step of each kind makes its output (a Tiled map's
# with its depfile), and a broken input fails its step with the tool's
# message and no output.
#   bash tests/package/check_build_steps.sh TOOL_DIR [RUNNER...]
# The Windows suite runs it as package.windows_build_steps.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
tools=$(cd "$1" && pwd)
shift
runner_words=("$@")
runner=$(IFS=';'; echo "$*")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

program() {
  local program=$tools/$1
  [ -e "$program.exe" ] && program=$program.exe
  echo "$program"
}
tool() { echo "${runner:+$runner;}$(program "$1")"; }
fail() { echo "build steps: $*" >&2; exit 1; }

cp examples/game/cells.tsx examples/game/tiles.png examples/game/level.tmx "$scratch/"
printf '\000\001\377\002\003\010' > "$scratch/level.raw"
cd "$scratch"
# The description the description steps take: the game's cells, as
# cellimport writes them.
"${runner_words[@]}" "$(program cellimport)" -q -o cells.txt cells.tsx

# step NAME EXPECT OUTPUT MESSAGE -D... : EXPECT is ok or fails.
step() {
  local name=$1 expect=$2 output=$3 message=$4
  shift 4
  local status=0
  cmake "-DTILEDUMP=$(tool tiledump)" "$@" -P "$source_dir/cmake/tilewright_run.cmake" > step.log 2>&1 || status=$?
  if [ "$expect" = ok ]; then
    [ $status -eq 0 ] && [ -s "$output" ] || { cat step.log >&2; fail "$name: the step failed"; }
  else
    [ $status -ne 0 ] || fail "$name: the step took a broken input"
    [ ! -e "$output" ] || fail "$name: the failed step left $output"
    grep -qF -- "$message" step.log || { cat step.log >&2; fail "$name: no \"$message\""; }
  fi
  echo "  $name: $expect"
}

echo "build steps with $(tool tilegen):"
step cells ok tiles.cel "" -DMODE=cells "-DTILEGEN=$(tool tilegen)" -DDESCRIPTION=cells.txt -DOUTPUT=tiles.cel \
  -DATT=off -DCELL_WIDTH=16 -DCELL_HEIGHT=16
step raw_map ok raw.bgd "" -DMODE=raw_map "-DMAPGEN=$(tool mapgen)" -DINPUT=level.raw -DOUTPUT=raw.bgd -DWIDTH=3 \
  -DHEIGHT=2 -DATT=on -DCELL_WIDTH=16 -DCELL_HEIGHT=16 -DCELLS=tiles.cel
# tiled_step NAME EXPECT OUTPUT MESSAGE MAPIMPORT-WORDS...: a Tiled map's step
# as tilewright_add_map writes it, mapimport then tiledump --check.
tiled_step() {
  local name=$1 expect=$2 output=$3 message=$4
  shift 4
  local status=0
  { "${runner_words[@]}" "$(program mapimport)" -q --depfile "$output.d" -o "$output" "$@" &&
    "${runner_words[@]}" "$(program tiledump)" --check -q --cells tiles.cel -- "$output"; } > step.log 2>&1 </dev/null ||
    status=$?
  if [ "$expect" = ok ]; then
    [ $status -eq 0 ] && [ -s "$output" ] && [ ! -s step.log ] || { cat step.log >&2; fail "$name: the step failed"; }
  else
    [ $status -ne 0 ] || fail "$name: the step took a broken input"
    [ ! -e "$output" ] || fail "$name: the failed step left $output"
    grep -qF -- "$message" step.log || { cat step.log >&2; fail "$name: no \"$message\""; }
  fi
  echo "  $name: $expect"
}
tiled_step tiled_map ok level.bgd "" --attr-property solid --cells tiles.cel -- level.tmx
grep -qF 'cells.tsx' level.bgd.d || fail "tiled_map: the depfile names no tileset: $(cat level.bgd.d)"
step embed ok assets.h "" -DMODE=embed -DOUTPUT=assets.h "-DFILES=tiles.cel|level.bgd" "-DNAMES=game_tiles|game_level"
grep -q 'static const unsigned char game_level\[GAME_LEVEL_SIZE\]' assets.h || fail "embed: no game_level array"
# Two build trees give the same header: it names no folder of either.
for tree in tree1 tree2; do
  mkdir -p "$tree"
  step "embed_in_$tree" ok "$tree/assets.h" "" -DMODE=embed "-DOUTPUT=$tree/assets.h" \
    "-DFILES=tiles.cel|level.bgd" "-DNAMES=game_tiles|game_level"
done
cmp -s tree1/assets.h tree2/assets.h || fail "embed: two build trees give two headers: $(head -n 1 tree1/assets.h)"
cp level.bgd Level.bgd
step embed_under_one_guard fails guard.h 'would both be embedded under' -DMODE=embed \
  -DOUTPUT=guard.h "-DFILES=level.bgd|Level.bgd" "-DNAMES=-|-"

printf '<tileset name="t" tilewidth="16" tileheight="8" tilecount="4" columns="2">\n <image source="t.png" '`
       `'width="32" height="16"/>\n <tile id="3"><properties><property name="tpn" type="int" value="5"/>'`
       `'</properties></tile>\n</tileset>\n' > t.tsx
# The image is there, of the size the tileset gives it (not a PNG: its size is the tileset's).
printf 'pixels not read' > t.png
step tileset_cells ok t.cel "" -DMODE=tileset_cells "-DCELLIMPORT=$(tool cellimport)" "-DTILEGEN=$(tool tilegen)" \
  -DTILESET=t.tsx -DOUTPUT=t.cel -DTARGET=t.cel -DATT=off
# 4 cells of 16 x 8 pixels, the tileset's; the depfile names the tileset and its image.
[ "$(od -An -tx1 -N8 t.cel | tr -d ' \n')" = 2203000004000810 ] || fail "tileset_cells: another header: $(od -An -tx1 -N8 t.cel)"
grep -q 't.png' t.cel.d || fail "tileset_cells: the depfile names no image: $(cat t.cel.d)"
sed 's/value="5"/value="32"/' t.tsx > wide.tsx
step tileset_value_too_wide fails wide.cel 'tpn 32 is past 0 to 31' -DMODE=tileset_cells "-DCELLIMPORT=$(tool cellimport)" \
  "-DTILEGEN=$(tool tilegen)" -DTILESET=wide.tsx -DOUTPUT=wide.cel -DTARGET=wide.cel -DATT=off

head -c 250 cells.txt > short.txt
step truncated_description fails short.cel '9: 6 numbers where a line holds 13' -DMODE=cells \
  "-DTILEGEN=$(tool tilegen)" -DDESCRIPTION=short.txt -DOUTPUT=short.cel -DATT=off
head -n 6 cells.txt > six.txt
step six_cells ok six.cel "" -DMODE=cells "-DTILEGEN=$(tool tilegen)" -DDESCRIPTION=six.txt -DOUTPUT=six.cel \
  -DATT=off -DCELL_WIDTH=16 -DCELL_HEIGHT=16
step map_past_the_cells fails past.bgd 'the cell index 8 is not one of the 6 cells of six.cel' -DMODE=raw_map \
  "-DMAPGEN=$(tool mapgen)" -DINPUT=level.raw -DOUTPUT=past.bgd -DWIDTH=3 -DHEIGHT=2 -DATT=off -DCELL_WIDTH=16 \
  -DCELL_HEIGHT=16 -DCELLS=six.cel
step raw_map_missing fails missing.bgd 'Error reading none.raw.' -DMODE=raw_map "-DMAPGEN=$(tool mapgen)" \
  -DINPUT=none.raw -DOUTPUT=missing.bgd -DWIDTH=3 -DHEIGHT=2 -DATT=off
sed 's#</map>#</mapp>#' level.tmx > bad.tmx
tiled_step bad_tiled_map fails bad.bgd 'not well-formed XML' -- bad.tmx
tiled_step attr_property_typo fails typo.bgd 'has the property "sold"' --attr-property sold -- level.tmx
sed 's#</map># <layer id="2" name="collision" width="6" height="4"><data encoding="csv">\
0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2</data></layer>\
</map>#' level.tmx > collision.tmx
tiled_step attr_layer ok collision.bgd "" --attr-layer collision --cells tiles.cel -- collision.tmx
step raw_map_cell_size_from_its_cells ok sized.bgd "" -DMODE=raw_map "-DMAPGEN=$(tool mapgen)" -DINPUT=level.raw \
  -DOUTPUT=sized.bgd -DWIDTH=3 -DHEIGHT=2 -DATT=off -DCELLS=tiles.cel
