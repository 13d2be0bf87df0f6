#!/usr/bin/env bash
# Two builds of the same commit with the same SOURCE_DATE_EPOCH, in two
# different build directories, must give identical programs and packages.
#   bash tests/package/check_reproducible.sh
# CTest runs it as package.reproducible: cmake --workflow --preset package
set -euo pipefail
cd "$(dirname "$0")/../.."
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

builds=$(mktemp -d)
trap 'rm -rf "$builds"' EXIT
for build in first second-build-elsewhere; do
  cmake -S . -B "$builds/$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILEWRIGHT_TESTS=OFF >/dev/null
  cmake --build "$builds/$build" -j 4 >/dev/null
  (cd "$builds/$build" && cpack >/dev/null)
done
for made in tilegen mapgen tilewright_*_amd64.deb tilewright-*-linux-x86_64.tar.gz; do
  first=$(ls "$builds"/first/$made)
  second=$(ls "$builds"/second-build-elsewhere/$made)
  cmp "$first" "$second" || { echo "$made differs between two builds" >&2; exit 1; }
done
echo "reproducible: tilegen, mapgen, the .deb and the .tar.gz are identical across two builds"
