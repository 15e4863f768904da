#!/bin/sh
# Instructions per pass of the idle program, counted by valgrind's callgrind (instructions, not
# seconds: the same figure on a busy machine). termflag-replay runs 300 and then 100 idle passes;
# the difference over 200 leaves out the start-up and the first pass, which builds the flag.
#   bench/instructions_per_pass.sh [REPLAY_BINARY ...]   (default: build/termflag-replay)
# Several binaries, say an earlier build and this one, are measured one after the other.
set -e
if ! command -v valgrind > /dev/null; then
  echo "valgrind not found: instructions per pass not measured (apt-get install valgrind)"
  exit 0
fi
[ $# -gt 0 ] || set -- build/termflag-replay

instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" --frames "$2" --dump last \
    --out /dev/null 2>&1 | sed -n 's/.*I *refs: *//p' | tr -d ,
}

for binary in "$@"; do
  long=$(instructions "$binary" 300)
  short=$(instructions "$binary" 100)
  echo "$binary: $(( (long - short) / 200 )) instructions a pass (callgrind, idle)"
done
