#!/usr/bin/env bash
# The window open and left alone: CPU time and wake-ups of the whole process tree over one minute
# (or SECONDS_IDLE), Horalo beside gnome-clocks (its cairo renderer, which paints in software as
# Horalo's web view does), on one session bus and one X server. Each program is started, shown and
# left 10 s to settle first. CPU time and wake-ups are summed over every thread of the tree from
# /proc/<pid>/task/*/schedstat (time on the CPU, and how often a thread was put on it). Prints one
# line of JSON per program.
#   bench/idle.sh BUILD [seconds, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
seconds="${2:-60}"
source bench/support/x_session.sh

source bench/support/clocks_session.sh

tree_of() {
  local pids=("$1") at=0
  while ((at < ${#pids[@]})); do
    pids+=($(pgrep -P "${pids[at]}" || true))
    at=$((at + 1))
  done
  echo "${pids[@]}"
}

# One line per thread of the given processes: its id, nanoseconds on the CPU, times put on it.
sample() {
  for task in $(for pid in "$@"; do echo /proc/"$pid"/task/*; done); do
    read -r ns _ runs <"$task/schedstat" 2>/dev/null && echo "${task##*/} $ns $runs"
  done
}

measure() {
  local name="$1" class="$2"; shift 2
  "$@" >/dev/null 2>&1 &
  local first=$!
  for _ in $(seq 600); do
    [[ -n "$(xdotool search --onlyvisible --class "$class" 2>/dev/null | head -1)" ]] && break
    sleep 0.1
  done
  sleep 10
  local tree
  tree="$(tree_of "$first")"
  sample $tree >"$session/before"
  sleep "$seconds"
  sample $tree >"$session/after"
  kill $tree 2>/dev/null || true
  wait "$first" 2>/dev/null || true
  # A thread that ends meanwhile loses its last moments; one that starts meanwhile counts whole.
  awk -v name="$name" -v s="$seconds" -v n="$(wc -w <<<"$tree")" '
    FNR == NR { ns[$1] = $2; runs[$1] = $3; next }
    { cpu += $2 - ns[$1]; woken += $3 - runs[$1] }
    END {
      printf "{\"program\": \"%s\", \"seconds\": %d, \"processes\": %d, \"cpu_ms_per_minute\": %.1f, \"wakeups_per_minute\": %.0f}\n",
        name, s, n, cpu / 1e6 * 60 / s, woken * 60 / s }' "$session/before" "$session/after"
}

measure horalo horalo "$build/host/horalo"
measure gnome_clocks_cairo gnome-clocks env GTK_A11Y=none GSK_RENDERER=cairo GSETTINGS_BACKEND=keyfile gnome-clocks
