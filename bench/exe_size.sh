#!/usr/bin/env bash
# Prints the stripped size of the shipped executable, page assets included (goal: at most 1 MB).
#   bench/exe_size.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:-build}/host/horalo"
[[ -x "$exe" ]] || { echo "no executable at $exe: build it first (scripts/start or cmake --build)" >&2; exit 1; }
stripped="$(mktemp)"
trap 'rm -f "$stripped"' EXIT
strip -o "$stripped" "$exe"
bytes=$(stat -c %s "$stripped")
echo "$exe: $(stat -c %s "$exe") bytes as built, $bytes bytes stripped ($(awk -v b="$bytes" 'BEGIN { printf "%.2f", b / 1048576 }') MiB)"
