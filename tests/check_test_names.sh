#!/usr/bin/env bash
# Every test must be nameable with ctest -R, the same on every build: lists
# the tests, rebuilds the test programs, lists them again, and fails on any
# difference or on a name that holds raw object bytes.
#   bash tests/check_test_names.sh   (after the default workflow)
set -euo pipefail
cd "$(dirname "$0")/.."

list_tests() { ctest --preset default -N | sed -n 's/^ *Test *#[0-9]*: //p'; }
before=$(mktemp)
after=$(mktemp)
trap 'rm -f "$before" "$after"' EXIT

list_tests > "$before"
touch tests/unit/*.cpp tests/e2e/*.cpp tests/terminal/*.cpp
cmake --build --preset default >/dev/null
list_tests > "$after"

if ! diff -u "$before" "$after"; then
  echo "test names changed across a rebuild" >&2
  exit 1
fi
if grep -- '-byte object' "$before"; then
  echo "test names hold raw object bytes: give the suite a name generator" >&2
  exit 1
fi
echo "test names: $(wc -l < "$before"), the same across a rebuild"
