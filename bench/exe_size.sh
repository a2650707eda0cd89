#!/usr/bin/env bash
# Prints the stripped size of the shipped program, page assets included (goal: at most 1 MB): the
# executable and the window module it loads.
#   bench/exe_size.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
exe="$build/host/horalo"
module="$(find "$build" -name horalo-window.so -print -quit)"
[[ -x "$exe" && -f "$module" ]] || { echo "no program in $build: build it first (scripts/start or cmake --build)" >&2; exit 1; }
stripped="$(mktemp)"
trap 'rm -f "$stripped"' EXIT
built=0 bytes=0
for file in "$exe" "$module"; do
  strip -o "$stripped" "$file"
  built=$((built + $(stat -c %s "$file")))
  bytes=$((bytes + $(stat -c %s "$stripped")))
done
echo "$exe with ${module#$build/}: $built bytes as built, $bytes bytes stripped ($(awk -v b="$bytes" 'BEGIN { printf "%.2f", b / 1048576 }') MiB)"
