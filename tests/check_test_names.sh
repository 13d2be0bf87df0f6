#!/usr/bin/env bash
# Every test must be nameable with ctest -R, the same on every run: lists
# each test program's tests twice (addresses differ from run to run, so a
# name made of an object's bytes shows up as a difference), and fails on any
# difference, on a name that holds raw object bytes, or on a test that CTest
# does not know. Nothing is rebuilt.
#   bash tests/check_test_names.sh   (after the default workflow)
set -euo pipefail
cd "$(dirname "$0")/.."

tests=build/default/tests
status=0
total=0
# The names alone, without the parameter values that follow a '#'.
names_of() { "$tests/$1" --gtest_list_tests | sed 's/ *#.*//'; }
programs=(unit_tests integration_tests e2e_tests terminal_tests)
[ -x "$tests/reference_tests" ] && programs+=(reference_tests)  # built where Tiled is
for program in "${programs[@]}"; do
  first=$(names_of "$program")
  second=$(names_of "$program")
  if [ "$first" != "$second" ]; then
    echo "$program: test names changed from one run to the next:" >&2
    diff <(echo "$first") <(echo "$second") >&2 || true
    status=1
  fi
  if grep -- '-byte object' <<<"$first"; then
    echo "$program: test names hold raw object bytes: give the suite a name generator" >&2
    status=1
  fi
  total=$((total + $(grep -c '^  ' <<<"$first")))
done
# Every test a program lists is one CTest knows (else its discovery is stale).
known=$(ctest --preset default -N | sed -n 's/^ *Test *#[0-9]*: //p')
for program in "${programs[@]}"; do
  "$tests/$program" --gtest_list_tests | sed 's/ *#.*//' |
    awk '/^[^ ]/ { suite = $1; next } { print suite $1 }' > "$tests/listed-$program.txt"
  missing=$(grep -vxF -f <(printf '%s\n' "$known") "$tests/listed-$program.txt" || true)
  if [ -n "$missing" ]; then
    echo "$program lists tests that CTest does not know (rebuild?):" >&2
    printf '%s\n' "$missing" | head -n 5 >&2
    status=1
  fi
  rm -f "$tests/listed-$program.txt"
done
[ "$status" -eq 0 ] && echo "test names: $total in the test programs, the same from run to run"
exit "$status"
