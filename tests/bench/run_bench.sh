#!/usr/bin/env bash
# Both tools against the limit of their job, reading the input once and
# writing the output once, which is what cp of the same input does. Prints
# one table and ends non-zero when a figure is over its budget.
#
#   bash tests/bench/run_bench.sh [--counts-only] [RUNS]
#
# RUNS (default 21) timed runs of each tool, each paired with a cp of the
# same input, give the median wall-time ratio. Instructions per input byte
# come from callgrind, with the start-up and the fixed cost of a run taken
# out (a run on a one-line input is subtracted); the peak heap from massif;
# the peak resident set from GNU time. --counts-only skips all timing and
# keeps what valgrind counts, which is the same on every run, and the peak
# resident sets of mapimport and tiledump --png over the largest maps and
# over inputs made to take memory (a median of 11 runs, steady to a page):
# CI runs that.
# TOOL_DIR=DIR measures the tilegen and mapgen in DIR instead of building.
# tiledump lists and writes the source of the largest CEL file and a 255 x
# 255 BGD file (its write calls counted by strace). The "before" column holds
# the figures before the last round of work on speed, for comparison.
# mapimport runs on a 255 x 255 map in Tiled's CSV export, in TMX with
# base64-zlib layer data and in TMJ with an array, beside tiled --export-map
# csv of the same map (python3 writes the maps; Tiled runs headless).
# tiledump --png draws the largest map (8160 x 8160 pixels) beside
# tmxrasterizer of the same map, with the peak resident set of each.
set -euo pipefail
cd "$(dirname "$0")/../.."

counts_only=false
if [ "${1:-}" = --counts-only ]; then
  counts_only=true
  shift
fi
runs=${1:-21}

if [ -z "${TOOL_DIR:-}" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target tilegen mapgen mapimport tiledump cellimport >/dev/null
  TOOL_DIR=$PWD/build/default
fi
# What cellimport's reading of a tileset is held against.
cmake --preset default >/dev/null
cmake --build --preset default --target bench_xml_walk >/dev/null
xml_walk=$PWD/build/default/tests/bench_xml_walk
# massif sees the heap of a dynamic program only: the same sources linked
# dynamically (HEAP_TOOL_DIR=DIR measures those in DIR).
if [ -z "${HEAP_TOOL_DIR:-}" ]; then
  cmake --preset dynamic >/dev/null
  cmake --build --preset dynamic --target tilegen mapgen mapimport >/dev/null
  HEAP_TOOL_DIR=$PWD/build/dynamic
fi
source_dir=$PWD
tilegen=$TOOL_DIR/tilegen
mapgen=$TOOL_DIR/mapgen
mapimport=$TOOL_DIR/mapimport
tiledump=$TOOL_DIR/tiledump
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Inputs: the largest of each tool, and one-line ones to subtract.
awk 'BEGIN { for (i = 0; i < 65535; i++) printf "%d=%d,%d,%d,%d,1,1,0,%d,2,1,%d,1\r\n", i, i % 256, i % 199, i % 64, i % 512, i % 32, i % 8 }' > crlf65k.txt
tr -d '\r' < crlf65k.txt > lf65k.txt
# Lines the general rules read: CR CR LF ends, and lines past 99 bytes.
sed 's/\r$/\r\r/' crlf65k.txt > crcrlf65k.txt
# A long line holds two descriptions, the first padded to the 99 bytes of a read.
awk 'BEGIN { for (i = 0; i < 65535; i += 2) {
  first = sprintf("%d=%d,%d,%d,%d,1,1,0,%d,2,1,%d,1", i, i % 256, i % 199, i % 64, i % 512, i % 32, i % 8)
  printf "%-99s%d=%d,%d,%d,%d,1,1,0,%d,2,1,%d,1\r\n", first, i + 1, i % 256, i % 199, i % 64, i % 512, i % 32, i % 8 } }' \
  > long65k.txt
head -n 1000 crlf65k.txt > crlf1k.txt
head -n 8000 crlf65k.txt > crlf8k.txt
echo '0=1,2,3,4,1,1,1,5,2,1,3,1' > tiny.txt
head -c 65025 /dev/urandom > random.raw
head -c 65025 /dev/zero | tr '\0' '\377' > blank.raw
head -c 1 /dev/urandom > tiny.raw
# The same seeded 255 x 255 map of cells 0 to 254 and blanks, three ways, and
# a 1 x 1 map of each to subtract.
python3 - <<'MAPS'
import base64, json, random, struct, zlib
random.seed(2026)
def write(side, name):
    gids = [0 if random.random() < 0.2 else 1 + random.randrange(255) for _ in range(side * side)]
    tileset = '<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="255" columns="15"/>'
    head = ('<?xml version="1.0" encoding="UTF-8"?>\n<map version="1.8" orientation="orthogonal" '
            'renderorder="right-down" width="%d" height="%d" tilewidth="16" tileheight="16" infinite="0">\n'
            % (side, side))
    packed = base64.b64encode(zlib.compress(struct.pack('<%dI' % len(gids), *gids))).decode()
    with open(name + '-zlib.tmx', 'w') as out:
        out.write(head + ' ' + tileset + '\n <layer name="cells" width="%d" height="%d">\n  <data '
                  'encoding="base64" compression="zlib">\n   %s\n  </data>\n </layer>\n</map>\n' % (side, side, packed))
    with open(name + '.tmj', 'w') as out:
        json.dump({'type': 'map', 'orientation': 'orthogonal', 'width': side, 'height': side, 'tilewidth': 16,
                   'tileheight': 16, 'infinite': False,
                   'tilesets': [{'firstgid': 1, 'name': 't', 'tilecount': 255, 'tilewidth': 16, 'tileheight': 16}],
                   'layers': [{'type': 'tilelayer', 'name': 'cells', 'width': side, 'height': side, 'data': gids}]}, out)
    with open(name + '.csv', 'w') as out:
        for y in range(side):
            out.write(','.join(str(g - 1) for g in gids[y * side:(y + 1) * side]) + '\n')
write(255, 'map255')
write(1, 'map1')
# Inputs that took time quadratic in their size: an infinite map of 65,025
# one-tile chunks (TMX and TMJ), 400,000 objects in a TMJ (65,535 of them kept), and a cell list
# of 400,000 entries (refused for its length, before it is built).
side = 255
head = ('<?xml version="1.0" encoding="UTF-8"?>\n<map version="1.8" orientation="orthogonal" '
        'renderorder="right-down" width="16" height="16" tilewidth="16" tileheight="16" infinite="1">\n'
        ' <tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="255" columns="15"/>\n'
        ' <layer name="cells" width="16" height="16">\n  <data encoding="csv">\n')
with open('chunks.tmx', 'w') as out:
    out.write(head + ''.join('   <chunk x="%d" y="%d" width="1" height="1">%d</chunk>\n'
                             % (i % side, i // side, 1 + i % 200) for i in range(side * side))
              + '  </data>\n </layer>\n</map>\n')
def tmj(layers):
    return {'type': 'map', 'orientation': 'orthogonal', 'width': 16, 'height': 16, 'tilewidth': 16, 'tileheight': 16,
            'infinite': True, 'tilesets': [{'firstgid': 1, 'name': 't', 'tilecount': 255, 'tilewidth': 16,
                                            'tileheight': 16}], 'layers': layers}
with open('chunks.tmj', 'w') as out:
    json.dump(tmj([{'type': 'tilelayer', 'name': 'cells', 'width': 16, 'height': 16, 'startx': 0, 'starty': 0,
                    'chunks': [{'x': i % side, 'y': i // side, 'width': 1, 'height': 1, 'data': [1 + i % 200]}
                               for i in range(side * side)]}]), out)
with open('objects.tmj', 'w') as out:
    json.dump(tmj([{'type': 'tilelayer', 'name': 'cells', 'width': 1, 'height': 1, 'startx': 0, 'starty': 0,
                    'chunks': [{'x': 0, 'y': 0, 'width': 1, 'height': 1, 'data': [1]}]},
                   {'type': 'objectgroup', 'name': 'things', 'objects': [{}] * 400000}]), out)
open('long-list.json', 'w').write('{"cells": [' + ','.join(['{}'] * 400000) + ']}')
# The largest map a picture is made of: 255 x 255 cells of 32 x 32 pixels
# over the 48 tiles of Tiled's desert tileset, one in ten blank.
cells = b''.join(struct.pack('<H', 0xFFFF if random.random() < 0.1 else random.randrange(48))
                 for _ in range(255 * 255))
open('pic255.bgd', 'wb').write(bytes([0x23, 0, 0, 0, 255, 255, 32, 32]) + cells)
# The same map with an ATTR value at each position, and the desert's 48
# tiles as the cells of a CEL file (margin 1, spacing 1).
attr = bytes(random.randrange(4) for _ in range(255 * 255))
open('pic255-attr.bgd', 'wb').write(bytes([0x23, 0, 0, 0x40, 255, 255, 32, 32]) + cells + attr)
places = b''.join(bytes([1 + i % 8 * 33, 1 + i // 8 * 33, 0, 0, 0, 0, 0, 0]) for i in range(48))
open('desert.cel', 'wb').write(bytes([0x22, 3, 0, 0, 48, 0, 32, 32]) + places)
# The most cells a CEL file holds, every one over the others.
open('overlaps.cel', 'wb').write(bytes([0x22, 3, 0, 0, 0xFF, 0xFF, 16, 16]) + bytes([5, 5, 0, 0, 0, 0, 0, 0]) * 65535)
MAPS
cp /usr/share/doc/tiled/examples/desert.tsx /usr/share/doc/tiled/examples/tmw_desert_spacing.png .

failed=0
printf '%-52s %12s %12s %12s  %s\n' figure before value budget verdict
# report NAME VALUE BUDGET [BEFORE]: one row, with the figure before this
# round of work where there is one; a value over its budget fails the run.
report() {
  local verdict=ok
  if [ -n "$3" ] && awk -v v="$2" -v b="$3" 'BEGIN { exit !(v > b) }'; then
    verdict=OVER
    failed=$((failed + 1))
  fi
  printf '%-52s %12s %12s %12s  %s\n' "$1" "${4:--}" "$2" "${3:--}" "$verdict"
}

# Instructions of one run, as callgrind counts them.
instructions() {
  { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" </dev/null 2>&1 >/dev/null || true; } |
    awk '/Collected/ { print $NF }'
}
# Largest heap in use at any moment of one run, in bytes, as massif sees it.
peak_heap() {
  valgrind --tool=massif --massif-out-file=massif.out "$@" </dev/null >/dev/null 2>&1 || true
  awk -F= '/^mem_heap_B=/ { if ($2 > peak) peak = $2 } END { print peak + 0 }' massif.out
}
# Peak resident set in KiB, the median of 11 runs: one run varies by a few
# pages with where the system places the stack and the heap.
peak_rss() {
  for _ in $(seq 11); do
    /usr/bin/time -f '%M' -o rss.out "$@" </dev/null >/dev/null 2>&1 || true
    tail -n 1 rss.out
  done | sort -n | awk '{ a[NR] = $1 } END { print a[6] }'
}
# The median of the numbers given, one a word.
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
# mapgen ends with 1 after a good build, so its status is no failure here.
quiet() { "$@" </dev/null >/dev/null 2>&1 || true; }
# Median wall time in microseconds of RUNS runs of the tool and of cp of
# INPUT, taken in turns; prints the ratio. The clock is bash's own, so that
# no process started to read it is timed with the runs.
ratio_to_cp() {
  local input=$1; shift
  local tool_times=() cp_times=() start
  for _ in $(seq "$runs"); do
    start=${EPOCHREALTIME/[.,]/}; quiet "$@"; tool_times+=($(( ${EPOCHREALTIME/[.,]/} - start )))
    start=${EPOCHREALTIME/[.,]/}; cp "$input" copy.out; cp_times+=($(( ${EPOCHREALTIME/[.,]/} - start )))
  done
  awk -v t="$(median "${tool_times[@]}")" -v c="$(median "${cp_times[@]}")" 'BEGIN { printf "%.2f", t / c }'
}
# Median wall time of the tool over that of COMMAND (a shell line), RUNS of each in turns.
ratio_to_command() {
  local command=$1; shift
  local tool_times=() other_times=() start
  for _ in $(seq "$runs"); do
    start=${EPOCHREALTIME/[.,]/}; quiet "$@"; tool_times+=($(( ${EPOCHREALTIME/[.,]/} - start )))
    start=${EPOCHREALTIME/[.,]/}; sh -c "$command" </dev/null >/dev/null 2>&1 || true
    other_times+=($(( ${EPOCHREALTIME/[.,]/} - start )))
  done
  awk -v t="$(median "${tool_times[@]}")" -v c="$(median "${other_times[@]}")" 'BEGIN { printf "%.3f", t / c }'
}
per_byte() { awk -v a="$1" -v b="$2" -v n="$3" 'BEGIN { printf "%.2f", (a - b) / n }'; }
size_of() { wc -c < "$1"; }

cel_args=(-att on -atl 16)
tiny_cel=$(instructions "$tilegen" -nc 1 "${cel_args[@]}" -cel tiny.txt -o tiny.cel)
for input in crlf1k crlf8k crlf65k lf65k crcrlf65k long65k; do
  lines=$(wc -l < $input.txt)
  count=$(instructions "$tilegen" -nc "$lines" "${cel_args[@]}" -cel $input.txt -o $input.cel)
  budget=""
  before=""
  case $input in crlf65k | lf65k) budget=11 ;; crcrlf65k | long65k) budget=14 ;; esac
  case $input in crlf65k) before=13.84 ;; lf65k) before=14.25 ;; crcrlf65k) before=28.4 ;; long65k) before=19.7 ;; esac
  report "tilegen instructions/byte, $input" \
    "$(per_byte "$count" "$tiny_cel" $(( $(size_of $input.txt) - $(size_of tiny.txt) )))" "$budget" "$before"
done

tiny_map=$(instructions "$mapgen" -mw 1 -mh 1 "${cel_args[@]}" -map tiny.raw -o tiny.bgd)
random_map=$(instructions "$mapgen" -mw 255 -mh 255 "${cel_args[@]}" -map random.raw -o random.bgd)
blank_map=$(instructions "$mapgen" -mw 255 -mh 255 "${cel_args[@]}" -map blank.raw -o blank.bgd)
report "mapgen instructions/byte, random 255x255" "$(per_byte "$random_map" "$tiny_map" 65024)" 5 13.99
report "mapgen instructions/byte, all-blank 255x255" "$(per_byte "$blank_map" "$tiny_map" 65024)" 5 15.26
for form in .csv -zlib.tmx .tmj; do
  big=$(instructions "$mapimport" -q -o map255.bgd map255$form)
  small=$(instructions "$mapimport" -q -o map1.bgd map1$form)
  budget=""
  case $form in .csv) budget=90 ;; -zlib.tmx) budget=190 ;; .tmj) budget=280 ;; esac
  report "mapimport instructions/byte, 255x255 ${form#[.-]}" \
    "$(per_byte "$big" "$small" $(( $(size_of map255$form) - $(size_of map1$form) )))" "$budget"
done
# Linear in the input: a chunk's or an object's bytes cost what a flat
# layer's do, give or take.
small_tmx=$(instructions "$mapimport" -q -o map1.bgd map1-zlib.tmx)
small_tmj=$(instructions "$mapimport" -q -o map1.bgd map1.tmj)
report "mapimport instructions/byte, 65025 one-tile chunks tmx" \
  "$(per_byte "$(instructions "$mapimport" -q -o chunks.bgd chunks.tmx)" "$small_tmx" "$(size_of chunks.tmx)")" 200
report "mapimport instructions/byte, 65025 one-tile chunks tmj" \
  "$(per_byte "$(instructions "$mapimport" -q -o chunks.bgd chunks.tmj)" "$small_tmj" "$(size_of chunks.tmj)")" 400
report "mapimport instructions/byte, 400000 objects tmj" \
  "$(per_byte "$(instructions "$mapimport" -q -o objects.bgd objects.tmj)" "$small_tmj" "$(size_of objects.tmj)")" 400
# mapimport --objects over 65,535 objects of four properties each (every
# shape but a tile), and tiledump listing the objects file it writes; each
# less a run of one object.
python3 - <<'OBJECTS'
def tmx(count, name):
    rows = ['<?xml version="1.0" encoding="UTF-8"?>\n<map version="1.8" orientation="orthogonal" width="1" '
            'height="1" tilewidth="16" tileheight="16">\n <tileset firstgid="1" name="t" tilewidth="16" '
            'tileheight="16" tilecount="4" columns="2"/>\n <layer name="ground" width="1" height="1"><data '
            'encoding="csv">1</data></layer>\n <objectgroup name="actors">\n']
    shapes = ['', '<point/>', '<ellipse/>', '<polygon points="0,0 16,0 8,-12"/>', '<text>sign</text>']
    for i in range(count):
        rows.append(f'  <object id="{i + 1}" name="enemy{i}" type="Enemy" x="{i % 4080}" y="{i * 7 % 4080}" '
                    f'width="16" height="16"><properties><property name="hp" type="int" value="{i % 100}"/>'
                    f'<property name="speed" type="float" value="{i % 7}.5"/><property name="target" type="object" '
                    f'value="{i * 31 % count + 1}"/><property name="say" value="hello {i % 13}"/></properties>'
                    f'{shapes[i % 5]}</object>\n')
    open(name, 'w').write(''.join(rows) + ' </objectgroup>\n</map>\n')
tmx(65535, 'objects65k.tmx')
tmx(1, 'objects1.tmx')
OBJECTS
report "mapimport --objects instructions/byte, 65535 objects tmx" \
  "$(per_byte "$(instructions "$mapimport" -q --objects objects65k.objects -o objects65k.bgd objects65k.tmx)" \
    "$(instructions "$mapimport" -q --objects objects1.objects -o objects1.bgd objects1.tmx)" \
    $(( $(size_of objects65k.tmx) - $(size_of objects1.tmx) )))" 150
objects_per_byte() {  # the words before the file
  per_byte "$(instructions "$tiledump" "$@" objects65k.objects)" "$(instructions "$tiledump" "$@" objects1.objects)" \
    $(( $(size_of objects65k.objects) - $(size_of objects1.objects) ))
}
report "tiledump instructions/byte, objects listing of 65535" "$(objects_per_byte)" 120
report "tiledump instructions/byte, objects --check of 65535" "$(objects_per_byte --check)" 120
# mapimport --project over a class of 60,000 members and a class whose
# member of that class sets each of them (less a project of one member):
# each value finds its member at once (some 370 instructions a byte).
# Before: 6,000 at 30,000 members and 14,300 at 60,000, each value
# searching every member.
python3 - <<'PROJECT'
import json
def project(count, name):
    members = [{'name': f'm{i}', 'type': 'int', 'value': 0} for i in range(count)]
    values = {f'm{i}': 1 for i in range(count)}
    json.dump({'propertyTypes': [
        {'id': 1, 'name': 'Stats', 'type': 'class', 'useAs': ['property'], 'members': members},
        {'id': 2, 'name': 'Boss', 'type': 'class', 'useAs': ['object'],
         'members': [{'name': 'stats', 'type': 'class', 'propertyType': 'Stats', 'value': values}]}]},
        open(name, 'w'))
project(60000, 'classes60k.tiled-project')
project(1, 'classes1.tiled-project')
open('boss.tmx', 'w').write('<?xml version="1.0" encoding="UTF-8"?>\n<map version="1.8" orientation="orthogonal" '
                            'width="1" height="1" tilewidth="16" tileheight="16">\n <tileset firstgid="1" name="t" '
                            'tilewidth="16" tileheight="16" tilecount="4" columns="2"/>\n <layer name="ground" '
                            'width="1" height="1"><data encoding="csv">1</data></layer>\n <objectgroup name="a">'
                            '<object id="1" type="Boss" x="0" y="0"/></objectgroup>\n</map>\n')
PROJECT
project_run() { instructions "$mapimport" -q --objects boss.objects --project "$1" -o boss.bgd boss.tmx; }
report "mapimport --project instructions/byte, a class of 60000" \
  "$(per_byte "$(project_run classes60k.tiled-project)" "$(project_run classes1.tiled-project)" \
    $(( $(size_of classes60k.tiled-project) - $(size_of classes1.tiled-project) )))" 500 14330
# Templates and enums at their inputs' cost: 8,000 objects of one tile
# template over a map of 1,000 tilesets, against the same objects by gid
# (before: 501 times, each object naming every tileset's file); an enum of
# as many values as the objects that use it, doubled (before: 4.9 times,
# each value searched through the whole enum).
python3 - <<'TEMPLATES'
import json
def tsx(i):
    open(f'ts{i}.tsx', 'w').write(f'<tileset name="ts{i}" tilewidth="16" tileheight="16" tilecount="4" columns="2"/>')
for i in range(1000):
    tsx(i)
open('door.tx', 'w').write('<template><tileset firstgid="1" source="ts999.tsx"/>'
                           '<object name="door" gid="2" width="16" height="16"/></template>')
def tmx(name, count, by_template):
    sets = ''.join(f'<tileset firstgid="{1 + 4 * i}" source="ts{i}.tsx"/>' for i in range(1000))
    obj = ('template="door.tx"' if by_template else 'name="door" gid="3998" width="16" height="16"')
    objects = ''.join(f'<object id="{i + 1}" {obj} x="0" y="16"/>' for i in range(count))
    open(name, 'w').write('<map orientation="orthogonal" width="1" height="1" tilewidth="16" tileheight="16">' + sets +
                          '<layer name="g" width="1" height="1"><data encoding="csv">1</data></layer>'
                          f'<objectgroup name="o">{objects}</objectgroup></map>')
tmx('templated.tmx', 8000, True)
tmx('by_gid.tmx', 8000, False)
def enum_map(count, name):
    values = [f'v{i}' for i in range(count)]
    json.dump({'propertyTypes': [{'id': 1, 'name': 'E', 'type': 'enum', 'storageType': 'string',
                                  'values': values, 'valuesAsFlags': False}]}, open(name + '.tiled-project', 'w'))
    objects = ''.join(f'<object id="{i + 1}" x="0" y="0"><properties><property name="e" propertytype="E" '
                      f'value="v{i}"/></properties></object>' for i in range(count))
    open(name + '.tmx', 'w').write('<map orientation="orthogonal" width="1" height="1" tilewidth="16" tileheight="16">'
                                   '<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="4"/>'
                                   '<layer name="g" width="1" height="1"><data encoding="csv">1</data></layer>'
                                   f'<objectgroup name="o">{objects}</objectgroup></map>')
enum_map(20000, 'enum20k')
enum_map(40000, 'enum40k')
TEMPLATES
objects_run() { instructions "$mapimport" -q --objects o.objects -o o.bgd "$@"; }
report "mapimport --objects templated / by gid, 1000 tilesets" \
  "$(awk -v a="$(objects_run templated.tmx)" -v b="$(objects_run by_gid.tmx)" 'BEGIN { printf "%.2f", a / b }')" 1.3 501
report "mapimport --project enum values doubled, instructions x" \
  "$(awk -v a="$(objects_run --project enum40k.tiled-project enum40k.tmx)" \
       -v b="$(objects_run --project enum20k.tiled-project enum20k.tmx)" 'BEGIN { printf "%.2f", a / b }')" 2.2 4.9
report "tiledump --tiled instructions/byte, a cell list of 400000" \
  "$(per_byte "$(instructions "$tiledump" --tiled -o list.tmx --cell-list long-list.json random.bgd)" 0 \
    "$(size_of long-list.json)")" 250
report "mapimport peak heap bytes, 255x255 tmj" "$(peak_heap "$HEAP_TOOL_DIR/mapimport" -q -o map255.bgd map255.tmj)" \
  12000000
# cellimport over 4,096 tiles of 12 properties each, its reading and
# describing beside a plain pugixml parse and walk of the same file (the
# run of a one-tile tileset taken out of each). Before: 4.3 to 6.9 times,
# when it parsed the file twice.
python3 - <<'TILESET'
import random, struct, zlib
random.seed(6)
names = sorted(['u', 'v', 'clx', 'cly', 'abe', 'flag0', 'flag1', 'tpn', 'abr', 'tpf', 'csn', 'bno'])  # as Tiled writes them
def tsx(count, name):
    rows = [f'<?xml version="1.0" encoding="UTF-8"?>\n<tileset version="1.8" name="t" tilewidth="8" tileheight="8" '
            f'tilecount="{count}" columns="64">\n <image source="props.png" width="512" height="512"/>\n']
    for tile in range(count):
        values = ''.join(f'<property name="{n}" type="int" value="{random.randrange(2)}"/>' for n in names)
        rows.append(f' <tile id="{tile}"><properties>{values}</properties></tile>\n')
    open(name, 'w').write(''.join(rows) + '</tileset>\n')
tsx(4096, 'props4096.tsx')
tsx(1, 'props1.tsx')
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
raw = b''.join(b'\0' + bytes(512 * 4) for _ in range(512))
open('props.png', 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 512, 512, 8, 6, 0, 0, 0)) +
                              chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
TILESET
cellimport_big=$(instructions "$TOOL_DIR/cellimport" -q -o props.txt props4096.tsx)
cellimport_tiny=$(instructions "$TOOL_DIR/cellimport" -q -o props.txt props1.tsx)
walk_big=$(instructions "$xml_walk" props4096.tsx)
walk_tiny=$(instructions "$xml_walk" props1.tsx)
report "cellimport / a pugixml parse and walk, 4096 tiles" \
  "$(awk -v a="$cellimport_big" -v b="$cellimport_tiny" -v c="$walk_big" -v d="$walk_tiny" \
       'BEGIN { printf "%.2f", (a - b) / (c - d) }')" 2.0 4.3
report "start-up instructions (tilegen -view missing)" "$(instructions "$tilegen" -view missing)" 70000 190513

# Peak resident set of the readers of Tiled files, over the largest valid
# maps and over inputs made to take memory: a layer that claims 65536 x 65536
# tiles, 40 MiB of spaces in a gzip file (as a map and as a tileset), an
# endless map. What is read is bounded by what a BGD map can hold (32 MiB a
# file), never by what a file claims, so each stays within its budget.
python3 - <<'BOMBS'
import gzip
spaces = gzip.compress(b' ' * (40 << 20), 9)
open('spaces.tmx.gz', 'wb').write(spaces)
open('spaces.tsx', 'wb').write(spaces)
open('claims.tmx', 'w').write(
    '<map orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="16">'
    '<tileset firstgid="1" name="t" tilecount="9"/><layer name="cells" width="65536" height="65536">'
    '<data encoding="base64" compression="zlib">eJxjZGBgYGKAAFYo/R+IAQSQAQg=</data></layer></map>')
open('pic1.bgd', 'wb').write(bytes([0x23, 0, 0, 0, 1, 1, 8, 8, 0, 0]))
BOMBS
rss_mib() { echo $(( $(peak_rss "$@") / 1024 )); }
# Every Linux program is static: the shared libraries they need, in all.
needed=0
for program in "$tilegen" "$mapgen" "$mapimport" "$tiledump" "$TOOL_DIR/cellimport"; do
  needed=$((needed + $(readelf -d "$program" | grep -c '(NEEDED)' || true)))
done
report "shared libraries the five programs need" "$needed" 0 4
report "mapimport peak RSS MiB, 255x255 tmj" "$(rss_mib "$mapimport" -q -o map255.bgd map255.tmj)" 12
report "mapimport peak RSS MiB, 255x255 zlib.tmx" "$(rss_mib "$mapimport" -q -o map255.bgd map255-zlib.tmx)" 8
report "mapimport peak RSS MiB, a layer claiming 65536x65536" "$(rss_mib "$mapimport" -q -o claims.bgd claims.tmx)" 8
report "mapimport peak RSS MiB, 40 MiB of spaces gzipped" "$(rss_mib "$mapimport" -q -o spaces.bgd spaces.tmx.gz)" 80
report "mapimport peak RSS MiB, /dev/zero as the map" "$(rss_mib "$mapimport" -q -o zero.bgd /dev/zero)" 80
# The parsed document and the objects, some 8 times the 21 MB map.
report "mapimport --objects peak RSS MiB, 65535 objects tmx" \
  "$(rss_mib "$mapimport" -q --objects objects65k.objects -o objects65k.bgd objects65k.tmx)" 200
report "tiledump peak RSS MiB, objects listing of 65535" "$(rss_mib "$tiledump" objects65k.objects)" 40
report "tiledump --png peak RSS MiB, a tileset of 40 MiB gzipped" \
  "$(rss_mib "$tiledump" --png -o spaces.png --tileset spaces.tsx pic1.bgd)" 80
# Class values and project classes that flatten into gigabytes, each
# member named by its whole path, refused within what the flattened form
# may hold. Before: 1,000 MiB, 1,500 MiB and 2,200 MiB.
python3 - <<'CLASSES'
import json
start = ('<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8"><tileset firstgid="1" '
         'name="t" tilewidth="8" tileheight="8" tilecount="1"/><layer name="g" width="1" height="1"><data '
         'encoding="csv">1</data></layer>')
members = ''.join(f'<property name="m{i}" value="0"/>' for i in range(10000))
open('wide-class.tmx', 'w').write(start + '<objectgroup name="o"><object id="1" x="0" y="0"><properties><property '
                                  f'name="{"n" * 100000}" type="class" propertytype="C"><properties>{members}'
                                  '</properties></property></properties></object></objectgroup></map>')
open('boss-one.tmx', 'w').write(start + '<objectgroup name="o"><object id="1" type="Boss" x="0" y="0"/>'
                                '</objectgroup></map>')
stats = {'id': 1, 'name': 'Stats', 'type': 'class',
         'members': [{'name': f'm{i}', 'type': 'int', 'value': 0} for i in range(60000)]}
def holder(i, name, member):
    return {'id': i, 'name': name, 'type': 'class',
            'members': [{'name': member, 'type': 'class', 'propertyType': 'Stats'}]}
json.dump({'propertyTypes': [stats] + [holder(i + 2, 'Boss' if i == 0 else f'C{i}', 'stats') for i in range(200)]},
          open('many-holders.tiled-project', 'w'))
json.dump({'propertyTypes': [stats, holder(2, 'Boss', 'n' * 16384)]}, open('long-member.tiled-project', 'w'))
CLASSES
report "mapimport peak RSS MiB, a class value of 1 GB of paths" "$(rss_mib "$mapimport" -q -o o.bgd wide-class.tmx)" 100 1000
report "mapimport peak RSS MiB, a class held by 200 classes" \
  "$(rss_mib "$mapimport" -q --objects o.objects --project many-holders.tiled-project -o o.bgd boss-one.tmx)" 220 1500
report "mapimport peak RSS MiB, a member of a 16 KB name" \
  "$(rss_mib "$mapimport" -q --objects o.objects --project long-member.tiled-project -o o.bgd boss-one.tmx)" 160 2200

# tiledump on the largest CEL file and a 255 x 255 BGD file that the tools
# built, less a run on the smallest of each.
"$tilegen" -nc 65535 "${cel_args[@]}" -cel crlf65k.txt -o dump.cel </dev/null >/dev/null
"$tilegen" -nc 1 "${cel_args[@]}" -cel tiny.txt -o dump-tiny.cel </dev/null >/dev/null
quiet "$mapgen" -mw 255 -mh 255 -map random.raw -o dump.bgd
quiet "$mapgen" -mw 1 -mh 1 -map tiny.raw -o dump-tiny.bgd
dump_per_byte() {  # KIND, then the words before the file
  local kind=$1; shift
  per_byte "$(instructions "$tiledump" "$@" dump.$kind)" "$(instructions "$tiledump" "$@" dump-tiny.$kind)" \
    $(( $(size_of dump.$kind) - $(size_of dump-tiny.$kind) ))
}
report "tiledump instructions/byte, CEL listing" "$(dump_per_byte cel)" 60 579
report "tiledump instructions/byte, CEL --source" "$(dump_per_byte cel --source -o dump.txt)" 40 1083
report "tiledump instructions/byte, CEL --json" "$(dump_per_byte cel --json)" 80 584
report "tiledump instructions/byte, BGD listing" "$(dump_per_byte bgd)" 30 201
report "tiledump instructions/byte, BGD --source" "$(dump_per_byte bgd --source -o dump.raw)" 20 181
report "tiledump write calls, largest CEL listing" \
  "$(strace -f -e trace=write -o writes.log "$tiledump" dump.cel >/dev/null 2>&1; grep -c 'write(1' writes.log)" 100 1477

report "tilegen peak heap bytes, 65k lines" \
  "$(peak_heap "$HEAP_TOOL_DIR/tilegen" -nc 65535 "${cel_args[@]}" -cel crlf65k.txt -o crlf65k.cel)" 740000 732150
report "mapgen peak heap bytes, 255x255" \
  "$(peak_heap "$HEAP_TOOL_DIR/mapgen" -mw 255 -mh 255 "${cel_args[@]}" -map random.raw -o random.bgd)" 220000 202754

if ! $counts_only; then
  tiny_rss=$(peak_rss "$tilegen" -nc 1 "${cel_args[@]}" -cel tiny.txt -o tiny.cel)
  big_rss=$(peak_rss "$tilegen" -nc 65535 "${cel_args[@]}" -cel crlf65k.txt -o crlf65k.cel)
  report "tilegen peak RSS growth KiB, 1 to 65k lines" $((big_rss - tiny_rss)) 800
  tiny_rss=$(peak_rss "$mapgen" -mw 1 -mh 1 "${cel_args[@]}" -map tiny.raw -o tiny.bgd)
  big_rss=$(peak_rss "$mapgen" -mw 255 -mh 255 "${cel_args[@]}" -map random.raw -o random.bgd)
  report "mapgen peak RSS growth KiB, 1 to 65,025 bytes" $((big_rss - tiny_rss)) 256

  for input in crlf1k crlf8k crlf65k; do
    lines=$(wc -l < $input.txt)
    budget=""
    before=""
    if [ $input = crlf65k ]; then budget=1.4 before=1.37-1.74; fi
    report "tilegen wall time / cp, $input (median of $runs)" \
      "$(ratio_to_cp $input.txt "$tilegen" -nc "$lines" "${cel_args[@]}" -cel $input.txt -o $input.cel)" "$budget" \
      "$before"
  done
  report "mapgen wall time / cp, random 255x255" \
    "$(ratio_to_cp random.raw "$mapgen" -mw 255 -mh 255 "${cel_args[@]}" -map random.raw -o random.bgd)" 0.95 \
    0.95-1.09
  report "mapgen wall time / cp, all-blank 255x255" \
    "$(ratio_to_cp blank.raw "$mapgen" -mw 255 -mh 255 "${cel_args[@]}" -map blank.raw -o blank.bgd)" ""
  # mapimport beside Tiled's own reading and CSV export of the same map. A
  # run of mapimport on a 1 x 1 map takes about 1.8 ms, Tiled's about 64: the
  # start-up and zlib's inflate set a floor near a tenth.
  for form in -zlib.tmx .tmj; do  # Tiled reads no CSV export back
    budget=0.25
    [ "$form" = .tmj ] && budget=0.35
    report "mapimport wall time / tiled --export-map csv, ${form#[.-]}" \
      "$(QT_QPA_PLATFORM=offscreen ratio_to_command "tiled --export-map csv map255$form tiled.csv" \
         "$mapimport" -q -o map255.bgd map255$form)" "$budget"
  done
  # tiledump --png of the largest map (8160 x 8160 pixels), beside Tiled's
  # renderer on the same map (as tiledump --tiled writes it); a run of each
  # takes seconds, so three. The picture is written row by row: its memory
  # is a row of pixels, not the picture.
  quiet "$tiledump" --tiled -o pic255.tmx --tileset desert.tsx pic255.bgd
  all_runs=$runs
  runs=3
  report "tiledump --png wall time / tmxrasterizer, 8160x8160" \
    "$(QT_QPA_PLATFORM=offscreen ratio_to_command "tmxrasterizer pic255.tmx tiled255.png" \
       "$tiledump" --png -o pic255.png --tileset desert.tsx pic255.bgd)" 1.0
  runs=$all_runs
  # A game project of 200 Tiled maps over one external tileset, its assets
  # built by the functions' steps with Ninja, one job (each step mapimport
  # and tiledump --check), beside the same two programs run from a shell
  # loop. Before: 11 times, when each step was a cmake -P script.
  mkdir -p assets200
  printf '<tileset name="t" tilewidth="16" tileheight="16" tilecount="16" columns="4"/>\n' > assets200/t.tsx
  for i in $(seq 200); do
    printf '<map orientation="orthogonal" width="8" height="4" tilewidth="16" tileheight="16" infinite="0">\n'`
          `' <tileset firstgid="1" source="t.tsx"/>\n <layer name="g" width="8" height="4"><data encoding="csv">'`
          `'%s</data></layer>\n</map>\n' "$(seq -s, 32 | sed 's/[0-9]*/1/g')" > assets200/m$i.tmx
  done
  cat > assets200/CMakeLists.txt <<ASSETS
cmake_minimum_required(VERSION 3.25)
project(assets200 NONE)
foreach(tool tilegen mapgen mapimport tiledump)
  add_executable(Tilewright::\${tool} IMPORTED)
  set_target_properties(Tilewright::\${tool} PROPERTIES IMPORTED_LOCATION $TOOL_DIR/\${tool})
endforeach()
include($source_dir/cmake/TilewrightFunctions.cmake)
set(maps "")
foreach(i RANGE 1 200)
  tilewright_add_map(OUTPUT m\${i}.bgd TILED m\${i}.tmx)
  list(APPEND maps \${CMAKE_CURRENT_BINARY_DIR}/m\${i}.bgd)
endforeach()
add_custom_target(assets ALL DEPENDS \${maps})
ASSETS
  cmake -S assets200 -B assets200/build -G Ninja >/dev/null
  loop='for i in $(seq 200); do '"$mapimport"' -q --depfile assets200/l$i.d -o assets200/l$i.bgd assets200/m$i.tmx && '`
       `"$tiledump"' --check -q assets200/l$i.bgd || exit 1; done'
  all_runs=$runs
  runs=5
  report "asset build of 200 Tiled maps, one job / the tools from a shell loop" \
    "$(ratio_to_command "$loop" sh -c 'ninja -C assets200/build -t clean >/dev/null && ninja -C assets200/build -j 1')" \
    2.0 11
  # The same with Unix Makefiles, where each step's words once cost a
  # cmake process of their own. Before: 8 times.
  cmake -S assets200 -B assets200/make -G "Unix Makefiles" >/dev/null
  report "asset build of 200 Tiled maps with Make, one job / the shell loop" \
    "$(ratio_to_command "$loop" sh -c 'make -s -C assets200/make clean >/dev/null && make -s -C assets200/make -j 1 >/dev/null')" \
    2.0 8
  runs=$all_runs
  /usr/bin/time -f '%M' -o rss.out "$tiledump" --png -o pic255.png --tileset desert.tsx pic255.bgd
  report "tiledump --png peak RSS MiB, 8160x8160" "$(( $(tail -n 1 rss.out) / 1024 ))" 16
  /usr/bin/time -f '%M' -o rss.out "$tiledump" --png -o pic255.png --cells desert.cel --image tmw_desert_spacing.png \
    --attr pic255-attr.bgd
  report "tiledump --png --cells --image --attr peak RSS MiB, 8160x8160" "$(( $(tail -n 1 rss.out) / 1024 ))" 16
  runs=3
  report "tiledump --png --cells --image --attr wall time / --tileset, 8160x8160" \
    "$(ratio_to_command "$tiledump --png -o pic255.png --tileset desert.tsx pic255.bgd" "$tiledump" --png -o pic255.png \
       --cells desert.cel --image tmw_desert_spacing.png --attr pic255-attr.bgd)" 1.6
  runs=$all_runs
  report "tiledump --png of a CEL file over its image, peak RSS MiB" \
    "$(rss_mib "$tiledump" --png -o cel.png --image tmw_desert_spacing.png desert.cel)" 8
  # Its faults are found for all cells at once, not cell against cell.
  report "tiledump --png, 65535 overlapping cells / 48 cells" \
    "$(ratio_to_command "$tiledump --png -o cel.png --image tmw_desert_spacing.png desert.cel" \
       "$tiledump" --png -o cel.png --image tmw_desert_spacing.png overlaps.cel)" 20
  QT_QPA_PLATFORM=offscreen /usr/bin/time -f '%M' -o rss.out tmxrasterizer pic255.tmx tiled255.png >/dev/null 2>&1
  report "tmxrasterizer peak RSS MiB, 8160x8160 (beside it)" "$(( $(tail -n 1 rss.out) / 1024 ))" ""
fi

echo "bench: $failed over budget"
[ "$failed" -eq 0 ]
