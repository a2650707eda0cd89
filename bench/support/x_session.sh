# Sourced by the benchmark scripts: a private Xvfb display with openbox, as on a desktop, and a
# scratch folder in $session. Both go away when the sourcing script exits.
session="$(mktemp -d /tmp/horalo-bench.XXXXXX)"
Xvfb -displayfd 4 -screen 0 1920x1080x24 -br -nolisten tcp 4>"$session/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$session/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$session/display")"
unset WAYLAND_DISPLAY
HOME="$session/home" openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!
trap 'kill $openbox_pid $xvfb_pid 2>/dev/null; rm -rf "$session"' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
