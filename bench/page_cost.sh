#!/usr/bin/env bash
# What each part of our page costs at start-up: the bare window with Horalo's engine settings opens
# copies of the page with one part taken out, in alternating rounds, measured by bench/start_probe as
# bench/run measures programs. Memory is the web process's PSS 2 s after the paint (or after the
# probe gives up, for copies that never paint a list). Prints one JSON line per start and keeps them
# in bench/out/page_cost.jsonl for bench/report.mjs; asserts nothing.
#   bench/page_cost.sh BUILD_DIR [rounds, default 5]
# BUILD_DIR holds bench/bare_webview, bench/start_probe and the generated page modules.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "$1")"
rounds="${2:-5}"
source bench/support/x_session.sh
source bench/support/page_server.sh

# Takes out of variant $1's index.html every line that is exactly $2; stops if there is none.
take_out() {
  local file="$page_root/$1/index.html"
  grep -qxF -- "$2" "$file" || { echo "page_cost: no line '$2' in index.html" >&2; exit 1; }
  grep -vxF -- "$2" "$file" >"$file.new" && mv "$file.new" "$file"
}

variants=(whole no_list unattached_list no_fonts no_modules)
for variant in "${variants[@]}"; do
  page_copy "$variant" "$build"
done
take_out no_list "namesLoaded.then(renderList);"
take_out unattached_list "  listEl.appendChild(fragment);"
python3 - "$page_root/no_fonts/index.html" <<'PY'
import re, sys
path = sys.argv[1]
text, count = re.subn(r'@font-face \{[^}]*\}', '', open(path).read())
if count != 2:
    sys.exit(f'page_cost: {count} @font-face rules, expected 2')
open(path, 'w').write(text)
PY
# The modules that name rows, handle keys, announce times, rename zones and find places: their
# imports and set-up calls go, and the zone names never load.
for line in "import * as rowNames from './features/row_names.js';" "import * as places from './features/places.js';" \
  "import * as keyboard from './features/keyboard.js';" "import * as timeAnnouncer from './features/time_announcer.js';" \
  "nameRow = rowNames.setUp(board);" "placeSearch = places.setUp(board);" "keyboard.setUp(board);" \
  "timeAnnouncer.setUp(board);"; do
  take_out no_modules "$line"
done
sed -i "s|import('./core/zone_names.js')|Promise.reject(new Error('taken out'))|" "$page_root/no_modules/index.html"

start_once() {
  local home="$session/run"
  rm -rf "$home" && mkdir -p "$home"
  local line
  line="$(HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config" \
    "$build/bench/start_probe" 2000 6000 -- "$build/bench/bare_webview" --tuned "$page_base/$1/index.html" \
    2>/dev/null)" || true
  echo "{\"variant\": \"$1\", \"result\": ${line:-null}}"
}

mkdir -p bench/out
for _ in $(seq "$rounds"); do
  for variant in "${variants[@]}"; do start_once "$variant"; done
done | tee bench/out/page_cost.jsonl
