#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# each for a bounded time on a working copy of its committed seed corpus. A crash, a sanitizer
# report, a leak, a hang (one input taking over -timeout seconds) or a split-dependence of the
# decoder fails the run. Prints the executions of each target.
#
#   tests/fuzz/run_fuzzers.sh [SECONDS_PER_TARGET]     (default 60)
#
# FUZZ_BUILD_DIR (default build-fuzz) and JOBS (default 8) may be set.
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${JOBS:-8}
targets=(terminal_input_decoder replay_script)
# The longest input of each target: the script reader's must reach past its 4096-byte line limit.
declare -A max_len=([terminal_input_decoder]=4096 [replay_script]=16384)

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTERMFLAG_FUZZ=ON -DTERMFLAG_SANITIZE=ON -DTERMFLAG_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

failed=0
for target in "${targets[@]}"; do
  work=$build/fuzz-work/$target
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp "$root/tests/fuzz/corpus/$target/"* "$work/corpus/"
  status=0
  "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${max_len[$target]}" -dict="$root/tests/fuzz/$target.dict" -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  if [ "$status" -ne 0 ]; then
    echo "FAILED: $target (exit $status); the input is in $work/artifacts, the end of its log:"
    tail -n 40 "$work/log"
    failed=1
  else
    echo "fuzz $target: ${executions:-?} executions in ${seconds} s, no failure"
  fi
done
exit "$failed"
