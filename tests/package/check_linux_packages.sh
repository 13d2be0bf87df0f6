#!/usr/bin/env bash
# The Linux packages as a user meets them: makes the .deb and .tar.gz (with
# their SHA-256 sums) from build/default, unpacks the .deb into a scratch
# root and checks its file list against deb-files.txt, lintian on it, the
# installed README, runs the installed
# tools on the installed examples, reads the installed manual pages with
# man -l (no warning allowed), and builds the installed example game (a
# game project's use of find_package(Tilewright), check_game.sh) against an
# install prefix and against the unpacked .deb; a project whose maps share
# one cell list built at -j 8 (check_shared_cell_list.sh).
#   bash tests/package/check_linux_packages.sh [BUILD_DIR]   (default build/default)
# CTest runs it as package.linux_packages: cmake --workflow --preset package
set -euo pipefail
cd "$(dirname "$0")/../.."
here=$PWD/tests/package
build=$(cd "${1:-build/default}" && pwd)

(cd "$build" && cpack >/dev/null)
deb=$(ls "$build"/tilewright_*_amd64.deb)
tgz=$(ls "$build"/tilewright-*-linux-x86_64.tar.gz)
for package in "$deb" "$tgz"; do
  (cd "$(dirname "$package")" && sha256sum -c "$(basename "$package").sha256" >/dev/null)
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg -x "$deb" "$root"
if ! diff -u "$here/deb-files.txt" <(cd "$root" && find . -type f | sort); then
  echo "the .deb's files differ from $here/deb-files.txt" >&2
  exit 1
fi

# Static programs, every one: no shared library needed, no C library
# version, and so a package that depends on nothing.
for program in "$root"/usr/bin/*; do
  needed=$(readelf -d "$program" 2>/dev/null | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
  [ -z "$needed" ] || { echo "$(basename "$program") needs the shared libraries '${needed}'" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends 2>/dev/null || true)
[ -z "$depends" ] || { echo "the .deb depends on '$depends', where its programs are static" >&2; exit 1; }

# The installed tools on the installed examples.
examples=$root/usr/share/doc/tilewright/examples
(cd "$scratch" &&
  "$root/usr/bin/cellimport" -q -o cells.txt "$examples/cells.tsx" &&
  "$root/usr/bin/tilegen" -nc 9 -cw 16 -ch 16 -att on -cel cells.txt -o example.cel </dev/null >tilegen.log &&
  { "$root/usr/bin/mapgen" -mw 6 -mh 4 -cw 16 -ch 16 -att on -map "$examples/level.raw" -o example.bgd >mapgen.log ||
    [ $? -eq 1 ]; })
for made in example.cel example.bgd; do
  cmp "$here/examples-expected/$made" "$scratch/$made" ||
    { echo "the installed tools built a $made that differs from examples-expected/" >&2; exit 1; }
done

# lintian: no error and no warning (the overrides it reads are in the
# package, each with its reason).
if ! lintian --fail-on error,warning "$deb" > "$scratch/lintian.log" 2>&1; then
  cat "$scratch/lintian.log" >&2
  echo "lintian finds errors or warnings in the .deb" >&2
  exit 1
fi

# The installed README speaks of the installed copy, not of a source tree.
if grep -nE 'build/|tests/|\.ci/|cmake --(preset|workflow)' "$root/usr/share/doc/tilewright/README.md" >&2; then
  echo "the installed README names the source tree" >&2
  exit 1
fi

# The installed manual, read as man reads it.
for page in "$root"/usr/share/man/man1/*.1.gz "$root"/usr/share/man/man5/*.5.gz; do
  warnings=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "man -l $page: $warnings" >&2; exit 1; }
done

# The example game, as a developer builds it, against an install prefix and
# against the unpacked .deb.
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
bash "$here/check_game.sh" "$prefix" --broken-assets
bash "$here/check_game.sh" "$root/usr"
# Maps that share one cell list, built in parallel.
bash "$here/check_shared_cell_list.sh" "$prefix"

# The installed tiledump on what the installed tools built.
"$root/usr/bin/tiledump" "$scratch/example.bgd" >/dev/null ||
  { echo "the installed tiledump finds the example map inconsistent" >&2; exit 1; }

echo "linux packages: $(basename "$deb") and $(basename "$tgz") with checksums; $(wc -l < "$here/deb-files.txt") files, every program static (no NEEDED), no Depends; installed tools, manual and example game work"
