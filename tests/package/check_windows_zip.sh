#!/usr/bin/env bash
# Makes the Windows zip from build/windows, checks its listing against
# windows-zip.txt and that its programs carry no debug information, unpacks
# it and runs run-examples.bat under Wine: both programs on the shipped
# examples, as a user would after unpacking, whose files must hold exactly
# the bytes of examples-expected/.
#   bash tests/package/check_windows_zip.sh [BUILD_DIR]   (default build/windows)
# CTest runs it as package.windows_zip in the windows workflow.
set -euo pipefail
cd "$(dirname "$0")/../.."
here=$PWD/tests/package
wine=$PWD/cmake/wine.sh
build=$(cd "${1:-build/windows}" && pwd)

(cd "$build" && cpack -G ZIP >/dev/null)
zip=$(ls "$build"/tilewright-*-win64.zip)
if ! diff -u "$here/windows-zip.txt" <(cmake -E tar tf "$zip" | sort); then
  echo "the zip's listing differs from $here/windows-zip.txt" >&2
  exit 1
fi

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
folder=$(basename "$zip" .zip)
(cd "$unpacked/$folder" && sh "$wine" cmd /c run-examples.bat </dev/null >examples.log 2>&1) || {
  echo "run-examples.bat failed:" >&2
  cat "$unpacked/$folder/examples.log" >&2
  exit 1
}
for made in example.cel example.bgd example-tiled.bgd; do
  cmp "$here/examples-expected/$made" "$unpacked/$folder/$made" || {
    echo "run-examples.bat made a $made that differs from $here/examples-expected/$made" >&2
    exit 1
  }
done
for program in tilegen mapgen tiledump; do
  if x86_64-w64-mingw32-objdump -h "$unpacked/$folder/$program.exe" | grep -q '\.debug_'; then
    echo "$program.exe in the zip carries debug information" >&2
    exit 1
  fi
done
echo "windows zip: $(basename "$zip") holds $(wc -l < "$here/windows-zip.txt") entries; its examples ran"
