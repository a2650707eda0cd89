#!/usr/bin/env bash
# Leaves the shipped executable running under Xvfb and samples the PSS of its process tree (the
# host and WebKit's processes) every minute, into bench/out/soak_native.tsv.
#   bench/soak_native.sh [minutes, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-60}"
exe=build-bench/host/horalo
[[ -x "$exe" ]] || { echo "no $exe: run bench/run first" >&2; exit 1; }
source bench/support/x_session.sh

tree() {
  echo "$1"
  for child in $(ps -o pid= --ppid "$1"); do tree "$child"; done
}
# PSS shifts when other programs that map the same libraries start or end (shared pages are
# split among their users); private memory is the process tree's alone, so a leak shows there.
tree_memory_kb() {
  local pids
  pids=$(tree "$1" | sed 's|.*|/proc/&/smaps_rollup|')
  # shellcheck disable=SC2086
  cat $pids 2>/dev/null | awk -v n="$(echo "$pids" | wc -l)" '
    /^Rss:/ { rss += $2 } /^Pss:/ { pss += $2 } /^Private_(Clean|Dirty):/ { private += $2 }
    END { printf "%d\t%d\t%d\t%d\n", pss, rss, private, n }'
}

mkdir -p "$session/run" bench/out
HOME="$session/run" XDG_DATA_HOME="$session/run/data" XDG_CACHE_HOME="$session/run/cache" \
  XDG_CONFIG_HOME="$session/run/config" "$exe" >/dev/null 2>&1 &
app=$!
trap 'kill $app 2>/dev/null; kill $openbox_pid $xvfb_pid 2>/dev/null; rm -rf "$session"' EXIT
sleep 10

result=bench/out/soak_native.tsv
printf 'minute\tpss_kb\trss_kb\tprivate_kb\tprocesses\n' >"$result.part"
for minute in $(seq 0 "$minutes"); do
  printf '%s\t%s\n' "$minute" "$(tree_memory_kb "$app")" | tee -a "$result.part"
  if ((minute < minutes)); then sleep 60; fi
done
mv "$result.part" "$result"
