#!/usr/bin/env bash
# Writes the golden replay dumps, tests/replay/golden/NAME.dump, one for each scenario, with the
# termflag-replay of a build. Run it only when a change is meant to change the frames or the
# particles, and say so in the commit: the golden test compares every later build with these.
#
#   tools/replay/regenerate_golden.sh [BUILD_DIR]     (default build)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$root/build}/termflag-replay
golden=$root/tests/replay/golden

# The scenarios as the tool lists them in its help, so that a new one is written too.
names=$("$tool" --help | sed -n 's/.*default for --frames: //p' | tr -d ',')
[ -n "$names" ] || { echo "no scenario names in $tool --help" >&2; exit 1; }
for name in $names; do
  "$tool" --scenario "$name" --frames 300 --dump 0,1,99,199,299 --particles --out "$golden/$name.dump"
  echo "wrote $golden/$name.dump"
done

# The tour at each size of sizes.txt, and a session resized in its middle, on a console of
# 190 x 50 (see resize.script).
while read -r size; do
  [ -n "$size" ] || continue
  "$tool" --scenario tour --size "$size" --dump 0,99,199,299 --particles \
    --out "$golden/tour-$size.dump"
  echo "wrote $golden/tour-$size.dump"
done < "$golden/sizes.txt"
"$tool" --script "$golden/resize.script" --size 190x50 --frames 140 \
  --dump 39,40,41,60,80,81,100,139 --particles --out "$golden/resize.dump"
echo "wrote $golden/resize.dump"
