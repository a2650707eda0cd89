#!/usr/bin/env bash
# Start-up and peak memory of Horalo with WebKit's web-process sandbox and without it, in
# alternating rounds, measured by bench/start_probe as bench/run measures them. Prints one JSON
# line per start and keeps them in bench/out/sandbox.jsonl for bench/report.mjs; asserts nothing.
#   bench/sandbox_compare.sh BUILD_DIR [rounds, default 5]
# BUILD_DIR holds host/horalo and bench/start_probe (cmake --build BUILD_DIR --target start_probe).
# WebKit never sandboxes inside a Docker container (it looks for /.dockerenv), and neither does
# Horalo there, so every start runs in a root that shows the machine's top-level folders: "on"
# without that file, "off" with an empty one in its place.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "$1")"
rounds="${2:-5}"
source bench/support/x_session.sh

root_args=(--dev-bind /dev /dev --proc /proc)
for entry in /*; do
  name="${entry#/}"
  case "$name" in dev | proc) continue ;; esac
  if [[ -L "$entry" ]]; then
    root_args+=(--symlink "$(readlink "$entry")" "$entry")
  else
    root_args+=(--dev-bind "$entry" "$entry")
  fi
done

start_once() {
  local name="$1"; shift
  local home="$session/run"
  rm -rf "$home" && mkdir -p "$home"
  local line
  line="$(HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_CONFIG_HOME="$home/config" bwrap "${root_args[@]}" "$@" -- \
    "$build/bench/start_probe" 2000 60000 -- "$build/host/horalo" 2>/dev/null)" || true
  echo "{\"sandbox\": \"$name\", \"result\": ${line:-null}}"
}

mkdir -p bench/out
for round in $(seq "$rounds"); do
  start_once on
  start_once off --ro-bind /dev/null /.dockerenv
done | tee bench/out/sandbox.jsonl
