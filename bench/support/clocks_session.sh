# Sourced after bench/support/x_session.sh: a private session bus and a fresh home whose settings open
# gnome-clocks on its list of world clocks, shared by Horalo and gnome-clocks started beside it.
bus_address="$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$session/bus.pid")"
trap 'kill $(cat "$session/bus.pid") $openbox_pid $xvfb_pid 2>/dev/null; rm -rf "$session"' EXIT
export DBUS_SESSION_BUS_ADDRESS="$bus_address"
home="$session/run"
mkdir -p "$home/config/glib-2.0/settings"
cp bench/support/gnome_clocks_world.keyfile "$home/config/glib-2.0/settings/keyfile"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config"
