#!/usr/bin/env bash
# The panel clock left alone beside the launcher search provider, on one private session bus with
# stand-ins for the panel's StatusNotifierWatcher and the Settings portal: the panel clock's PSS
# 10 s after its item registered, then its CPU time and wake-ups over one minute (or SECONDS_IDLE),
# summed over its threads from /proc/<pid>/task/*/schedstat; and the provider's PSS after 30
# answers, started by activation. Prints one JSON line per program.
# With build/bench/gtk_menu_floor built, also what GTK and one menu cost, the floor of an item built
# on libayatana-appindicator3.
#   bench/panel.sh <build dir> [seconds, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=${2:-60}
scratch="$(mktemp -d /tmp/horalo-panel-bench.XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
cat >"$scratch/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$scratch</listen>
  <servicedir>$PWD/$build/dbus-1/services</servicedir>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CONFIG_HOME="$scratch/home/config"
export XDG_CACHE_HOME="$scratch/home/cache" TZ=Europe/London
mkdir -p -m 700 "$XDG_DATA_HOME/org.horalo.horalo"
# Four pins with the board's default week, as the window hands them over.
python3 - >"$XDG_DATA_HOME/org.horalo.horalo/panel.json" <<'PY'
import json
week = []
for day in range(7):
    base, workday = day * 1440, 1 <= day <= 5
    week += [[base, "asleep"], [base + 420, "off work" if workday else "day off"]]
    if workday:
        week += [[base + 540, "working"], [base + 1020, "off work"]]
    week += [[base + 1380, "asleep"]]
pins = [("Asia/Tokyo", "Tokyo"), ("America/New_York", "NYC"), ("Asia/Kolkata", "Kolkata"), ("Europe/Berlin", "Berlin")]
print(json.dumps({"pins": [{"zone": z, "name": n, "week": week} for z, n in pins]}))
PY
chmod 600 "$XDG_DATA_HOME/org.horalo.horalo/panel.json"

dbus-daemon --config-file="$scratch/bus.conf" --fork --print-address=1 --print-pid=3 >"$scratch/address" 3>"$scratch/pid"
pids+=("$(cat "$scratch/pid")")
export DBUS_SESSION_BUS_ADDRESS="$(head -1 "$scratch/address")"
support=tests/native/support
mkfifo "$scratch/portal.in" "$scratch/watcher.in"
/usr/bin/python3 $support/fake_portal.py org.gnome.desktop.interface:clock-format:s:24h <"$scratch/portal.in" >"$scratch/portal.out" &
pids+=($!)
exec 7>"$scratch/portal.in"
/usr/bin/python3 $support/fake_watcher.py <"$scratch/watcher.in" >"$scratch/watcher.out" &
pids+=($!)
exec 8>"$scratch/watcher.in"
until grep -q '^portal: ' "$scratch/portal.out" 2>/dev/null && grep -q '^watcher: ready' "$scratch/watcher.out" 2>/dev/null; do sleep 0.1; done

kib() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/smaps_rollup"; }

"$build/host/horalo-panel" 2>/dev/null &
panel=$!
pids+=("$panel")
until grep -q '^watcher: registered' "$scratch/watcher.out"; do sleep 0.1; done
sleep 10
panel_pss=$(kib "$panel" Pss)
panel_rss=$(kib "$panel" Rss)
sample() {
  for task in /proc/"$1"/task/*; do
    read -r ns _ runs <"$task/schedstat" 2>/dev/null && echo "${task##*/} $ns $runs"
  done
}
sample "$panel" >"$scratch/before"
sleep "$seconds"
sample "$panel" >"$scratch/after"
threads=$(ls /proc/"$panel"/task | wc -l)
awk -v s="$seconds" -v pss="$panel_pss" -v rss="$panel_rss" -v threads="$threads" '
  FNR == NR { ns[$1] = $2; runs[$1] = $3; next }
  { cpu += $2 - ns[$1]; woken += $3 - runs[$1] }
  END {
    printf "{\"program\": \"horalo-panel\", \"threads\": %d, \"pss_mib\": %.2f, \"rss_mib\": %.2f, \"seconds\": %d, \"cpu_ms_per_minute\": %.2f, \"wakeups_per_minute\": %.0f}\n",
      threads, pss / 1024, rss / 1024, s, cpu / 1e6 * 60 / s, woken * 60 / s }' "$scratch/before" "$scratch/after"

# The provider after the answers the launcher asks for: the figure bench/search_provider.sh records.
line=$(/usr/bin/python3 bench/search_provider_bench.py org.horalo.horalo.SearchProvider /org/horalo/horalo/SearchProvider 30 2>/dev/null) || line=null
echo "{\"program\": \"horalo-search-provider\", \"result\": $line}"

# GTK's floor for a tray item's menu, as libayatana-appindicator3 builds one, on a display of its own.
if [[ -x "$build/bench/gtk_menu_floor" ]]; then
  (
    source bench/x_session.sh
    GTK_A11Y=none NO_AT_BRIDGE=1 "$build/bench/gtk_menu_floor" &
    floor=$!
    sleep 5
    echo "{\"program\": \"gtk_menu_floor\", \"pss_mib\": $(awk '$1 == "Pss:" { printf "%.2f", $2 / 1024 }' /proc/$floor/smaps_rollup), \"rss_mib\": $(awk '$1 == "Rss:" { printf "%.2f", $2 / 1024 }' /proc/$floor/smaps_rollup)}"
    kill "$floor"
  )
fi
