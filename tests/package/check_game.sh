#!/usr/bin/env bash
# The installed example game as a game developer builds it: copied from
# PREFIX's share/doc/tilewright/examples/game, configured against PREFIX,
# built with Ninja (and an edit remakes just what depends on it), Ninja
# Multi-Config, and Unix Makefiles (the Makefiles build under a
# pseudo-terminal, where a tool that waited for a key would hang it), its
# program's output checked. Then a table of broken assets: each fails the
# build with the tool's own message and leaves no output of the failed step,
# and the build after the fix succeeds.
#   bash tests/package/check_game.sh PREFIX [--broken-assets]
# check_linux_packages.sh runs it on an install prefix (with the table of
# broken assets) and on the unpacked .deb.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "game: $*" >&2; exit 1; }

# A fresh copy of the game, configured with GENERATOR in $scratch/NAME.
configure() {
  rm -rf "$scratch/$1"
  cp -r "$prefix/share/doc/tilewright/examples/game" "$scratch/$1"
  cmake -S "$scratch/$1" -B "$scratch/$1/build" -G "$2" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null ||
    fail "$1 does not configure with $2"
}

run_game() {
  "$1/build/game" > "$scratch/game.out" || fail "the game of $1 finds its assets bad"
  diff -u "$here/game-expected.txt" "$scratch/game.out" || fail "the game of $1 printed another level"
}

configure ninja Ninja
cmake --build "$scratch/ninja/build" >/dev/null || fail "the Ninja build failed"
run_game "$scratch/ninja"
# An edit remakes what depends on it, and nothing else.
touch "$scratch/ninja/level.tmx"
plan=$(ninja -C "$scratch/ninja/build" -n)
if ! grep -q 'Converting level.bgd' <<<"$plan" || ! grep -q 'Embedding' <<<"$plan" ||
    grep -q 'Packing tiles.cel' <<<"$plan"; then
  fail "an edited map does not remake the map and its header alone:"$'\n'"$plan"
fi
cmake --build "$scratch/ninja/build" >/dev/null || fail "the Ninja build after an edit failed"
[ -z "$(ninja -C "$scratch/ninja/build" -n | grep -v -e 'no work to do' -e 'Entering directory')" ] || fail "a second build finds work to do"

# An edit of the map's external tileset remakes the map (through the
# depfile mapimport writes), with Ninja and with Makefiles; then nothing.
# edit_tileset DIR BUILD-COMMAND...: a tile's "solid" from 2 to 3, the build,
# the game's collision row, and the next build's plan.
edit_tileset() {
  local dir=$1
  shift
  sed -i 's/value="2"/value="3"/' "$dir/cells.tsx"
  # Make prints no step's words (each would cost a process): the map's
  # time tells whether it was made again, under either tool.
  touch -d '1 minute ago' "$scratch/before"
  "$@" > "$scratch/edit.log" 2>&1 || { cat "$scratch/edit.log" >&2; fail "$dir: the build after a tileset edit failed"; }
  [ "$dir/build/level.bgd" -nt "$scratch/before" ] ||
    { cat "$scratch/edit.log" >&2; fail "$dir: an edited tileset did not remake the map"; }
  "$dir/build/game" | grep -qx '1\.33\.1' || fail "$dir: the game does not have the edited tileset's collision"
  # A dry run of the next build: Ninja names the steps it would run, Make
  # prints their commands.
  "$@" -- -n > "$scratch/again.log" 2>&1 || fail "$dir: the dry run after that failed"
  ! grep -q -e 'Converting' -e 'mapimport' "$scratch/again.log" ||
    { cat "$scratch/again.log" >&2; fail "$dir: a second build would remake the map"; }
  sed -i 's/value="3"/value="2"/' "$dir/cells.tsx"
  "$@" > /dev/null 2>&1 || fail "$dir: the build after the tileset came back failed"
}
edit_tileset "$scratch/ninja" cmake --build "$scratch/ninja/build"
run_game "$scratch/ninja"

configure multi "Ninja Multi-Config"
cmake --build "$scratch/multi/build" --config Release >/dev/null || fail "the Ninja Multi-Config build failed"
"$scratch/multi/build/Release/game" > "$scratch/game.out" && diff -u "$here/game-expected.txt" "$scratch/game.out" ||
  fail "the Ninja Multi-Config game printed another level"

configure make "Unix Makefiles"
timeout 300 script -qefc "cmake --build '$scratch/make/build'" /dev/null > "$scratch/make.log" 2>&1 ||
  { cat "$scratch/make.log" >&2; fail "the Makefiles build at a terminal failed or hung"; }
run_game "$scratch/make"
edit_tileset "$scratch/make" cmake --build "$scratch/make/build"
run_game "$scratch/make"

if [ "${2:-}" != --broken-assets ]; then
  echo "game: built with Ninja, Ninja Multi-Config and Makefiles at a terminal against $prefix"
  exit 0
fi

# Each broken asset: NAME, the file it breaks, how (a shell line run in the
# game's directory), the output the failed step must not make (- when the
# build tool refuses before any step runs: it is gone, or as the last good
# build left it), and a part of the message the build must show.
game=$scratch/ninja
broken() {
  local name=$1 file=$2 how=$3 output=$4 message=$5
  cp "$game/$file" "$scratch/kept" 2>/dev/null || true
  rm -f "$scratch/old-output"
  [ "$output" = - ] || [ ! -e "$game/build/$output" ] || cp "$game/build/$output" "$scratch/old-output"
  (cd "$game" && eval "$how")
  if cmake --build "$game/build" > "$scratch/broken.log" 2>&1; then
    fail "$name: the build took it"
  fi
  grep -qF -- "$message" "$scratch/broken.log" || { cat "$scratch/broken.log" >&2; fail "$name: no \"$message\""; }
  if [ "$output" != - ] && [ -e "$game/build/$output" ]; then
    [ -e "$scratch/old-output" ] && cmp -s "$scratch/old-output" "$game/build/$output" ||
      fail "$name: the failed step made $output"
  fi
  cp "$scratch/kept" "$game/$file"
  cmake --build "$game/build" >/dev/null 2>&1 || fail "$name: the build after the fix failed"
  run_game "$game"
  echo "  $name: refused, then built after the fix"
}
echo "game: built with Ninja (an edit remakes what depends on it), Ninja Multi-Config and Makefiles at a terminal against $prefix; broken assets:"
# The cells from a description: the tileset's, as cellimport writes it.
"$prefix/bin/cellimport" -q -o "$game/cells.txt" "$game/cells.tsx"
sed -i 's/tilewright_add_cells(OUTPUT tiles.cel TILESET cells.tsx)/tilewright_add_cells(OUTPUT tiles.cel DESCRIPTION cells.txt CELL_WIDTH 16 CELL_HEIGHT 16)/' \
  "$game/CMakeLists.txt"
grep -q 'DESCRIPTION cells.txt' "$game/CMakeLists.txt" || fail "the game takes no description"
cmake --build "$game/build" >/dev/null || fail "the build from a description failed"
run_game "$game"
broken truncated_description cells.txt 'head -c 250 cells.txt > cut && mv cut cells.txt' tiles.cel \
  '9: 6 numbers where a line holds 13: tilegen stops here ("Premature eof.")'
broken index_out_of_range cells.txt 'sed -i "s/^8=/9=/" cells.txt' tiles.cel \
  '9: the cell index 9 is not one of the 9 cells (0 to 8)'
broken repeated_index cells.txt 'sed -i "s/^4=/3=/" cells.txt' tiles.cel \
  '5: the cell index 3 again (first on line 4): tilegen keeps the later values'
broken value_too_wide cells.txt 'sed -i "s/^5=32,16,2,/5=32,16,64,/" cells.txt' tiles.cel \
  '6: clx 64 is past 0 to 63: tilegen stores 0'
broken map_past_the_cells cells.txt 'sed -i "/^8=/d" cells.txt' level.bgd \
  'the cell index 8 at (5, 3) is not below the 8 cells of'
broken bad_tiled_map level.tmx 'sed -i "s#</map>#</mapp>#" level.tmx' level.bgd 'not well-formed XML'
broken bad_tileset cells.tsx 'sed -i "s#</tileset>#</tilesett>#" cells.tsx' level.bgd 'not well-formed XML'
broken attr_property_typo CMakeLists.txt 'sed -i "s/ATTR_PROPERTY solid/ATTR_PROPERTY sold/" CMakeLists.txt' level.bgd \
  'has the property "sold"'
broken missing_input level.tmx 'rm level.tmx' - 'level.tmx'

# The functions' edges: outputs in a folder of their own build with Make
# (which makes no folder), and a name holding a ';' is refused when the
# project is configured, with a word of why.
rm -rf "$scratch/folders"
cp -r "$prefix/share/doc/tilewright/examples/game" "$scratch/folders"
sed -i 's#OUTPUT tiles.cel#OUTPUT art/tiles.cel#; s#CELLS tiles.cel#CELLS art/tiles.cel#; s#FILES tiles.cel level.bgd#FILES art/tiles.cel maps/level.bgd#; s#OUTPUT level.bgd#OUTPUT maps/level.bgd#' \
  "$scratch/folders/CMakeLists.txt"
grep -q 'OUTPUT art/tiles.cel' "$scratch/folders/CMakeLists.txt" || fail "the folders project was not made"
cmake -S "$scratch/folders" -B "$scratch/folders/build" -G "Unix Makefiles" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null ||
  fail "the project with outputs in folders does not configure"
cmake --build "$scratch/folders/build" -j 4 > "$scratch/folders.log" 2>&1 ||
  { cat "$scratch/folders.log" >&2; fail "outputs in folders do not build with Makefiles"; }
run_game "$scratch/folders"
rm -rf "$scratch/semicolon"
cp -r "$prefix/share/doc/tilewright/examples/game" "$scratch/semicolon"
sed -i 's#OUTPUT tiles.cel#OUTPUT "a;b.cel"#' "$scratch/semicolon/CMakeLists.txt"
if cmake -S "$scratch/semicolon" -B "$scratch/semicolon/build" -DCMAKE_PREFIX_PATH="$prefix" > "$scratch/semicolon.log" 2>&1; then
  fail "an OUTPUT holding a ';' was configured"
fi
# CMake folds a message's lines: read it as one.
tr -s ' \n' '  ' < "$scratch/semicolon.log" |
  grep -qF "tilewright_add_cells: OUTPUT \"a;b.cel\" holds a ';', which CMake cannot carry in a file name" ||
  { cat "$scratch/semicolon.log" >&2; fail "no word of the ';' in OUTPUT"; }
echo "  outputs in folders built with Makefiles; an OUTPUT with a ';' refused at configure time"

# Two assets of one stem embed under names of their own; two that would
# still share a name are refused when the project is configured, both named.
rm -rf "$scratch/stems"
cp -r "$prefix/share/doc/tilewright/examples/game" "$scratch/stems"
cat >> "$scratch/stems/CMakeLists.txt" <<'STEMS'
tilewright_add_cells(OUTPUT level.cel TILESET cells.tsx)
tilewright_embed(OUTPUT stems.h FILES level.cel level.bgd)
add_custom_target(stems ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/stems.h)
STEMS
cmake -S "$scratch/stems" -B "$scratch/stems/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null &&
  cmake --build "$scratch/stems/build" > "$scratch/stems.log" 2>&1 || { cat "$scratch/stems.log" >&2; fail "two stems do not embed"; }
for name in level_cel level_bgd; do
  grep -q "static const unsigned char ${name}\[" "$scratch/stems/build/stems.h" || fail "no array $name in stems.h"
done
echo 'tilewright_embed(OUTPUT clash.h FILES level.cel art/level.cel)' >> "$scratch/stems/CMakeLists.txt"
if cmake -S "$scratch/stems" -B "$scratch/stems/clash" -DCMAKE_PREFIX_PATH="$prefix" > "$scratch/clash.log" 2>&1; then
  fail "two files of one name were configured to embed"
fi
tr -s ' \n' '  ' < "$scratch/clash.log" | grep -qF "level.cel and art/level.cel would both be embedded as level_cel" ||
  { cat "$scratch/clash.log" >&2; fail "no word of the two files that share a name"; }
echo "  two assets of one stem embedded as level_cel and level_bgd; two of one name refused, both named"

# Cells from a tileset: cellimport, then tilegen at the tiles' size; an
# edit of the tileset remakes them (its depfile), then nothing.
rm -rf "$scratch/tileset"
mkdir -p "$scratch/tileset"
cat > "$scratch/tileset/CMakeLists.txt" <<'TILESET'
cmake_minimum_required(VERSION 3.25)
project(tileset_cells NONE)
find_package(Tilewright 0.1 REQUIRED)
tilewright_add_cells(OUTPUT tiles.cel TILESET art/tiles.tsx)
add_custom_target(cells ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/tiles.cel)
TILESET
mkdir -p "$scratch/tileset/art"
printf '<tileset name="t" tilewidth="16" tileheight="8" tilecount="4" columns="2">\n <image source="t.png" '`
       `'width="32" height="16"/>\n</tileset>\n' > "$scratch/tileset/art/tiles.tsx"
# The image the cells are cut from, a dependency of theirs (its pixels are not read).
cp "$prefix/share/doc/tilewright/examples/cells.tsx" "$scratch/tileset/art/t.png"
cmake -S "$scratch/tileset" -B "$scratch/tileset/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null &&
  cmake --build "$scratch/tileset/build" > "$scratch/tileset.log" 2>&1 ||
  { cat "$scratch/tileset.log" >&2; fail "cells from a tileset do not build"; }
[ "$(od -An -tx1 -N8 "$scratch/tileset/build/tiles.cel" | tr -d ' \n')" = 2203000004000810 ] ||
  fail "cells from a tileset: another header"
sed -i 's/tilecount="4"/tilecount="3"/' "$scratch/tileset/art/tiles.tsx"
ninja -C "$scratch/tileset/build" -n | grep -q 'Packing tiles.cel' || fail "an edited tileset does not remake its cells"
cmake --build "$scratch/tileset/build" >/dev/null 2>&1 || fail "the cells after a tileset edit do not build"
[ -z "$(ninja -C "$scratch/tileset/build" -n | grep -v -e 'no work to do' -e 'Entering directory')" ] ||
  fail "a second build of the tileset's cells finds work to do"
echo "  cells from a tileset at its tile size; an edit of the tileset remakes them"

# A level set of three maps over one kept cell list: a tile added to the
# second map rebuilds it and the list, and leaves the first and third BGD
# files as they were, not rewritten; with FROZEN the same kind of edit
# fails the build, naming the map, the position and the tile.
rm -rf "$scratch/set"
mkdir -p "$scratch/set"
cp "$prefix/share/doc/tilewright/examples/game/cells.tsx" "$prefix/share/doc/tilewright/examples/game/tiles.png" \
  "$scratch/set/"
level() {
  printf '<map orientation="orthogonal" width="3" height="1" tilewidth="16" tileheight="16">'`
         `'<tileset firstgid="1" source="cells.tsx"/><layer name="ground" width="3" height="1">'`
         `'<data encoding="csv">%s</data></layer></map>\n' "$2" > "$scratch/set/$1"
}
level a.tmx 1,2,3
level b.tmx 1,2,0
level c.tmx 4,5,6
cat > "$scratch/set/CMakeLists.txt" <<'SET'
cmake_minimum_required(VERSION 3.25)
project(level_set NONE)
find_package(Tilewright 0.1 REQUIRED)
tilewright_add_level_set(NAME levels MAPS a.tmx b.tmx c.tmx CELL_LIST cells.json ${FROZEN})
add_custom_target(levels ALL DEPENDS ${levels_MAPS} ${levels_CELLS})
SET
cmake -S "$scratch/set" -B "$scratch/set/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null &&
  cmake --build "$scratch/set/build" > "$scratch/set.log" 2>&1 || { cat "$scratch/set.log" >&2; fail "a level set does not build"; }
for map in a c; do
  cp "$scratch/set/build/levels/$map.bgd" "$scratch/set/$map.was"
  touch -d '2000-01-01' "$scratch/set/build/levels/$map.bgd"
done
level b.tmx 1,2,7
cmake --build "$scratch/set/build" > "$scratch/set.log" 2>&1 || { cat "$scratch/set.log" >&2; fail "the edited level set does not build"; }
for map in a c; do
  cmp -s "$scratch/set/$map.was" "$scratch/set/build/levels/$map.bgd" || fail "the level set's $map.bgd changed"
  [ "$(date -r "$scratch/set/build/levels/$map.bgd" +%Y)" = 2000 ] || fail "the level set's $map.bgd was rewritten"
done
grep -q '"tile":6' "$scratch/set/cells.json" || fail "the tile added to b.tmx is not in the cell list: $(cat "$scratch/set/cells.json")"
[ "$(od -An -tu1 -j4 -N1 "$scratch/set/build/levels.cel" | tr -d ' ')" = 7 ] || fail "the level set's cells are not the list's 7"
cmake -S "$scratch/set" -B "$scratch/set/build" -DFROZEN=FROZEN >/dev/null || fail "the frozen level set does not configure"
level b.tmx 1,2,8
if cmake --build "$scratch/set/build" > "$scratch/set.log" 2>&1; then
  fail "the frozen level set took a tile its list does not hold"
fi
tr -s ' \n' '  ' < "$scratch/set.log" | grep -qF 'b.tmx: the tile 7 of cells.tsx at (2, 0) of layer "ground" has no cell in the cell list, and --frozen adds none' ||
  { cat "$scratch/set.log" >&2; fail "the frozen level set's refusal does not name the map, the position and the tile"; }
echo "  a level set of three maps: a tile added to one rebuilt it and the list alone; FROZEN refused the next one"
