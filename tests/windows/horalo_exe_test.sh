#!/usr/bin/env bash
# horalo.exe under Wine on a virtual display, on a machine without the WebView2 runtime, as a
# user meets it: the start shows the missing runtime in a message box and reports it on stderr
# with exit status 101; a second start while the box waits hands over and exits 0; a missing or
# damaged WebView2Loader.dll, or a data folder that cannot be made, ends a start with 101 and the
# reason. Limits below only keep a broken build from hanging the run.
#   horalo_exe_test.sh <horalo.exe> <wine64>
set -uo pipefail
exe=$1
wine=$2
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
cleanup() {
  "${wine%64}server" -k 2>/dev/null || wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# A prefix of its own, made before the first start so that start waits for nothing else.
timeout 300 "$wine" wineboot --init >/dev/null 2>&1

# A box titled as the product, from the process under test.
find_box() {
  for _ in $(seq 600); do
    box=$(xdotool search --name '^horalo$' 2>/dev/null | head -1)
    [[ -n $box ]] && return 0
    kill -0 "$first" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

timeout 300 "$wine" "$exe" >"$work/first.out" 2>"$work/first.err" &
first=$!
if find_box; then
  pass "a start without the WebView2 runtime shows a message box"
else
  fail "no message box for the missing runtime"
fi

timeout 120 "$wine" "$exe" >"$work/second.out" 2>"$work/second.err"
second_status=$?
[[ $second_status == 0 ]] && pass "a second start while the box waits hands over (exit 0)" ||
  fail "the second start exited $second_status: $(cat "$work/second.err")"
[[ ! -s $work/second.err ]] || fail "the second start reported: $(cat "$work/second.err")"
kill -0 "$first" 2>/dev/null && pass "the first start still waits on its box" ||
  fail "the first start ended when the second started"

if [[ -n ${box:-} ]]; then
  xdotool windowactivate --sync "$box" >/dev/null 2>&1
  xdotool key --window "$box" Return >/dev/null 2>&1
fi
wait "$first"
first_status=$?
[[ $first_status == 101 ]] && pass "the start exits 101 once the box is closed" ||
  fail "the start exited $first_status"
grep -q "WebView2 Runtime is not installed" "$work/first.err" &&
  pass "stderr names the missing runtime" || fail "stderr: $(cat "$work/first.err")"

# The loader beside the executable, missing or not a loader.
mkdir -p "$work/damaged" "$work/missing"
cp "$exe" "$work/damaged/" && cp "$exe" "$work/missing/"
head -c 4096 /dev/urandom >"$work/damaged/WebView2Loader.dll"
for case in missing damaged; do
  timeout 120 "$wine" "$work/$case/horalo.exe" >/dev/null 2>"$work/$case.err"
  status=$?
  if [[ $status == 101 ]] && grep -q "cannot load .*WebView2Loader.dll" "$work/$case.err"; then
    pass "a $case loader ends the start with 101 and the reason"
  else
    fail "a $case loader: exit $status, stderr: $(cat "$work/$case.err")"
  fi
done

# A file where the data folder belongs.
local_app_data=$(timeout 60 "$wine" cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
local_app_data=${local_app_data#[Cc]:}
data_folder="$WINEPREFIX/drive_c${local_app_data//\\//}/org.horalo.horalo"
rm -rf "$data_folder" && echo "not a folder" >"$data_folder"
timeout 120 "$wine" "$exe" >/dev/null 2>"$work/data.err"
status=$?
if [[ $status == 101 ]] && grep -q "cannot make the data folder .*it is not a folder" "$work/data.err"; then
  pass "a data folder that cannot be made ends the start with 101 and the reason"
else
  fail "a blocked data folder: exit $status, stderr: $(cat "$work/data.err")"
fi

echo "$(( 8 - failures )) passed, $failures failed"
exit $((failures > 0))
