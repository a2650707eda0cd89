#!/usr/bin/env bash
# Runs each libFuzzer target for a fixed number of executions (default 10 million), niced, and
# prints executions and crashes per target. Builds the clang targets in build-bench/fuzz.
#   bench/fuzz_runs.sh [executions [target...]]
set -uo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10000000}"
build=build-bench/fuzz
out=bench/out/fuzz

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHORALO_FUZZ=ON >/dev/null || exit 1
targets=(request bridge grant url_scope path)
if (($# > 1)); then
  targets=("${@:2}")
fi
nice cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}" >/dev/null || exit 1

# Every target at once, niced: on a shared machine they take what the others leave.
for target in "${targets[@]}"; do
  work="$out/$target"
  # The corpus carries over from earlier runs; crash inputs count for this run only.
  rm -rf "$work/artifacts"
  mkdir -p "$work/corpus" "$work/artifacts"
  # A crash stops the target early; its input is left in the artifacts folder.
  nice -n 10 "$build/tests/fuzz/fuzz_$target" -runs="$runs" -print_final_stats=1 \
    -max_len=65536 -dict="tests/fuzz/$target.dict" -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "tests/fuzz/corpus/$target" >"$work/log.txt" 2>&1 &
done
wait

for target in "${targets[@]}"; do
  work="$out/$target"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | tail -1 | grep -o '[0-9]*$')
  # A slow unit is an input that took over 10 s of wall time, as when the machine paused the run;
  # it is kept but is no crash.
  crashes=$(find "$work/artifacts" -type f ! -name 'slow-unit-*' | wc -l)
  echo "fuzz_$target: ${execs:-?} executions, $crashes crash inputs"
done
