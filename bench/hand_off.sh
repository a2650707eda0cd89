#!/usr/bin/env bash
# A second start while the program runs: Horalo and gnome-clocks side by side on one session bus
# and one X server. Each program is started once and left to show its window, then started again
# `starts` times; each figure is the time from the later start's fork until it exits, its request
# handed over. Prints one line of JSON per program.
#   bench/hand_off.sh BUILD [starts, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
starts="${2:-5}"
source bench/support/x_session.sh

source bench/support/clocks_session.sh

window_of() { xdotool search --onlyvisible --class "$1" 2>/dev/null | head -1; }

measure() {
  local name="$1" class="$2"; shift 2
  "$@" >/dev/null 2>&1 &
  local first=$!
  for _ in $(seq 600); do [[ -n "$(window_of "$class")" ]] && break; sleep 0.1; done
  # Leave the first start time to settle: its web process and caches are up by then.
  sleep 3
  local times=() failed=0
  for _ in $(seq "$starts"); do
    local begin="$EPOCHREALTIME" status=0
    "$@" >/dev/null 2>&1 || status=$?
    local end="$EPOCHREALTIME"
    # A start that fails, or opens a second window instead of handing over, is no hand-over.
    if ((status != 0)) || (($(xdotool search --onlyvisible --class "$class" 2>/dev/null | wc -l) > 1)); then
      failed=$((failed + 1))
    else
      times+=("$(awk -v a="$begin" -v b="$end" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
    fi
    sleep 0.5
  done
  kill "$first" 2>/dev/null || true
  wait "$first" 2>/dev/null || true
  local sorted
  sorted="$(printf '%s\n' "${times[@]}" | sort -n | paste -sd, -)"
  local median
  median="$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
  echo "{\"program\": \"$name\", \"starts\": ${#times[@]}, \"failed\": $failed, \"median_ms\": ${median:-null}, \"ms\": [$sorted]}"
}

measure horalo horalo "$build/host/horalo"
measure gnome_clocks gnome-clocks env GTK_A11Y=none GSETTINGS_BACKEND=keyfile gnome-clocks
