#!/usr/bin/env bash
# Memory by process and by kind of mapping, a few seconds after start, for Horalo and for the bare
# window on an empty page (what the engine costs before any page of ours): one JSON line each in
# bench/out/memory_breakdown.jsonl, read by bench/report.mjs.
#   bench/memory_breakdown.sh [build folder, default build-bench] [settle seconds, default 6]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-bench}"
settle="${2:-6}"
out=bench/out
mkdir -p "$out"
source bench/support/x_session.sh
printf '<!doctype html><title>empty</title>\n' >"$session/empty.html"

measure() {
  local name="$1"; shift
  local home="$session/run"
  rm -rf "$home" && mkdir -p "$home"
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_CONFIG_HOME="$home/config" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$settle"
  local tree="$pid"
  for _ in 1 2; do
    for child in $(pgrep -P "$(echo "$tree" | tr ' ' ',')" || true); do
      [[ " $tree " == *" $child "* ]] || tree="$tree $child"
    done
  done
  # shellcheck disable=SC2086
  echo "{\"program\": \"$name\", \"settle_s\": $settle, \"processes\": $(node bench/probes/memory_breakdown.mjs $tree)}" >>"$out/memory_breakdown.jsonl"
  kill $tree 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

: >"$out/memory_breakdown.jsonl"
measure horalo "$build/host/horalo"
measure bare_tuned_empty "$build/bench/bare_webview" --tuned "file://$session/empty.html"
cat "$out/memory_breakdown.jsonl"
