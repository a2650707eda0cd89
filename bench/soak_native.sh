#!/usr/bin/env bash
# Leaves the shipped executable running under Xvfb and samples the PSS of its process tree (the
# host and WebKit's processes) every minute, into bench/out/soak_native.tsv.
#   bench/soak_native.sh [minutes, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-60}"
exe=build-bench/host/horalo
[[ -x "$exe" ]] || { echo "no $exe: run bench/run first" >&2; exit 1; }
source bench/x_session.sh

tree() {
  echo "$1"
  for child in $(ps -o pid= --ppid "$1"); do tree "$child"; done
}
tree_pss_kb() {
  local total=0 count=0 kb
  for pid in $(tree "$1"); do
    kb=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
    total=$((total + ${kb:-0}))
    count=$((count + 1))
  done
  echo "$total $count"
}

mkdir -p "$session/run" bench/out
HOME="$session/run" XDG_DATA_HOME="$session/run/data" XDG_CACHE_HOME="$session/run/cache" \
  XDG_CONFIG_HOME="$session/run/config" "$exe" >/dev/null 2>&1 &
app=$!
trap 'kill $app 2>/dev/null; kill $openbox_pid $xvfb_pid 2>/dev/null; rm -rf "$session"' EXIT
sleep 10

result=bench/out/soak_native.tsv
printf 'minute\tpss_kb\tprocesses\n' >"$result.part"
for minute in $(seq 0 "$minutes"); do
  read -r pss count < <(tree_pss_kb "$app")
  printf '%s\t%s\t%s\n' "$minute" "$pss" "$count" | tee -a "$result.part"
  if ((minute < minutes)); then sleep 60; fi
done
mv "$result.part" "$result"
