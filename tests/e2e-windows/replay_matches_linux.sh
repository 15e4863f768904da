#!/usr/bin/env bash
# The headless replay of the idle scenario gives the same frames and particles on Windows (under
# Wine) as on Linux: the same arithmetic in the same order. The two C libraries' sine and cosine
# differ in the last bit for a small share of arguments (mingw-w64's and glibc's), so the runs
# diverge after some passes; this holds the first passes to bit equality, and the drawn cells to
# equality for as long as the particles agree.
#   replay_matches_linux.sh WINDOWS_REPLAY_EXE LINUX_REPLAY
set -euo pipefail
windows_replay=$1
linux_replay=$2
# Long enough to see both divergences: the particles currently at pass 55, the cells at pass 123.
passes=150
# Passes that must agree bit for bit, cells and particles.
must_agree=30

work=$(mktemp -d "${TMPDIR:-/tmp}/termflag-replay.XXXXXX")
trap 'rm -rf "$work"' EXIT

wine "$windows_replay" --frames "$passes" --dump all --particles \
  --out "$(winepath -w "$work/windows.txt")" </dev/null
"$linux_replay" --frames "$passes" --dump all --particles --out "$work/linux.txt"
# Text files on Windows end their lines with CR LF.
tr -d '\r' <"$work/windows.txt" >"$work/windows.lf"

read -r lines_windows _ < <(wc -l "$work/windows.lf")
read -r lines_linux _ < <(wc -l "$work/linux.txt")
if [ "$lines_windows" -ne "$lines_linux" ]; then
  echo "FAIL: the Windows dump has $lines_windows lines, the Linux one $lines_linux" >&2
  exit 1
fi

# The first pass whose cells differ, and the first whose particles differ ("none" if none).
read -r cells_part particles_part < <(awk -v other="$work/linux.txt" '
  /^frame / { frame = $2; section = "cells" }
  /^particles / { section = "particles" }
  { getline theirs < other
    if ($0 != theirs) {
      if (section == "cells" && cells == "") cells = frame
      if (section == "particles" && particles == "") particles = frame
    } }
  END { print (cells == "" ? "none" : cells), (particles == "" ? "none" : particles) }' \
  "$work/windows.lf")

echo "replay, $passes passes: cells first differ at pass $cells_part, particles at pass $particles_part"
if [ "$particles_part" != none ] && [ "$particles_part" -lt "$must_agree" ]; then
  echo "FAIL: the particles differ before pass $must_agree" >&2
  exit 1
fi
if [ "$cells_part" != none ] && { [ "$particles_part" = none ] || [ "$cells_part" -lt "$particles_part" ]; }; then
  echo "FAIL: the cells differ while the particles still agree" >&2
  exit 1
fi
