#!/usr/bin/env bash
# Runs a Windows program of the tests under Wine, as CMake's emulator for the cross build:
#   wine_run.sh PROGRAM.exe ARGUMENTS...
# Now and then, in a long series of tests, Wine ends at once with a failure and without having
# started the program: nothing at all comes out, where every test program first prints a line.
# That launch is tried again, twice at most; a program that started and failed is never rerun.
set -u
out=$(mktemp "${TMPDIR:-/tmp}/termflag-wine-run.XXXXXX")
trap 'rm -f "$out"' EXIT
for attempt in 1 2 3; do
  # Passed on as it comes, so that a test stopped on its deadline still shows how far it got.
  wine "$@" | tee "$out"
  status=${PIPESTATUS[0]}
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ "$attempt" -eq 3 ]; then
    break
  fi
  echo "wine_run.sh: wine ended with status $status before $1 wrote anything; starting it again" >&2
done
exit "$status"
