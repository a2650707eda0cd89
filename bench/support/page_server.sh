# Sourced after bench/support/x_session.sh: serves copies of the page, with the modules the build
# generates, over HTTP on localhost, so that the bare windows load it from an origin, as Horalo
# loads it from its own scheme. A page opened from file:// has no origin and may not load modules.
#   page_copy NAME BUILD_DIR   copies the page into $page_root/NAME, served at $page_base/NAME/
page_root="$session/pages"
mkdir -p "$page_root"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$page_root" >"$session/page_server.log" 2>&1 &
page_server_pid=$!
trap 'kill $page_server_pid $openbox_pid $xvfb_pid 2>/dev/null; rm -rf "$session"' EXIT
for _ in $(seq 100); do grep -q ' port [0-9]' "$session/page_server.log" && break; sleep 0.05; done
page_base="http://127.0.0.1:$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$session/page_server.log" | head -1)"

page_copy() {
  mkdir -p "$page_root/$1"
  cp -r page/. "$2/host/generated/page/." "$page_root/$1/"
}
