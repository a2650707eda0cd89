#!/usr/bin/env bash
# Horalo's launcher search provider beside GNOME Clocks' on one private session bus whose service
# folders are the build's and the system's, alternating, each round on a fresh bus so both start
# cold by activation. Prints one JSON line per provider and round.
#   bench/search_provider.sh <build dir> [rounds, default 3]
# Needs a display for GNOME Clocks (bench/support/x_session.sh gives one).
set -euo pipefail
build=$1
rounds=${2:-3}
scratch="$(mktemp -d /tmp/horalo-search-bench.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$scratch</listen>
  <servicedir>$PWD/$build/dbus-1/services</servicedir>
  <servicedir>/usr/share/dbus-1/services</servicedir>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
CONF

measure() {
  local program=$1 name=$2 path=$3
  local home="$scratch/home"
  rm -rf "$home" && mkdir -p "$home/config/glib-2.0/settings"
  cp bench/support/gnome_clocks_world.keyfile "$home/config/glib-2.0/settings/keyfile"
  local address line
  address=$(HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config" \
    GTK_A11Y=none GSETTINGS_BACKEND=keyfile \
    dbus-daemon --config-file="$scratch/bus.conf" --fork --print-address=1 --print-pid=3 3>"$scratch/pid")
  line=$(DBUS_SESSION_BUS_ADDRESS=$address /usr/bin/python3 bench/probes/search_provider_bench.py "$name" "$path" 30 2>/dev/null) ||
    line=null
  # The bus goes, and the providers it started lose it and end.
  kill "$(cat "$scratch/pid")" 2>/dev/null || true
  sleep 1
  echo "{\"program\": \"$program\", \"result\": $line}"
}

for _ in $(seq "$rounds"); do
  measure horalo org.horalo.horalo.SearchProvider /org/horalo/horalo/SearchProvider
  measure gnome_clocks org.gnome.clocks /org/gnome/clocks/SearchProvider
done
