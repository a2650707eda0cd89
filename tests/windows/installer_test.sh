#!/usr/bin/env bash
# The installer under Wine, as a user runs it (silently here): without the WebView2 runtime it
# installs nothing and says why; with the runtime's registry key present it installs per user,
# with a Start-menu entry and an Apps & features entry; its uninstaller removes the program and
# keeps the user's data folder. Limits below only keep a broken build from hanging the run.
#   installer_test.sh <horalo-VERSION-setup.exe> <wine64> <VERSION>
set -uo pipefail
setup=$1
wine=$2
version=$3
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
failures=0
passes=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() {
  echo "ok: $*"
  passes=$((passes + 1))
}
trap 'WINEPREFIX=$WINEPREFIX "${wine%64}server" -k 2>/dev/null; rm -rf "$work"' EXIT
timeout 300 "$wine" wineboot --init >/dev/null 2>&1

# C:\... as a path on this machine.
unix_path() {
  local windows
  windows=$(timeout 60 "$wine" cmd /c echo "$1" 2>/dev/null | tr -d '\r')
  windows=${windows#[Cc]:}
  echo "$WINEPREFIX/drive_c${windows//\\//}"
}
local_app_data=$(unix_path '%LOCALAPPDATA%')
programs=$(unix_path '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs
install_dir=$local_app_data/Programs/Horalo
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\org.horalo.horalo'

timeout 120 "$wine" "$setup" /S
status=$?
[[ $status != 0 ]] && pass "without the WebView2 runtime the installer stops (exit $status)" ||
  fail "the installer went ahead without the runtime"
[[ ! -e $install_dir/horalo.exe ]] && pass "and installs nothing" || fail "horalo.exe was installed"

timeout 60 "$wine" reg add \
  'HKCU\Software\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}' \
  /v pv /d 131.0.2903.40 /f >/dev/null 2>&1
timeout 120 "$wine" "$setup" /S
status=$?
[[ $status == 0 ]] && pass "with the runtime the installer succeeds" || fail "the installer exited $status"
[[ -f $install_dir/horalo.exe && -f $install_dir/WebView2Loader.dll && -f $install_dir/uninstall.exe ]] &&
  pass "horalo.exe, its loader and the uninstaller lie in %LOCALAPPDATA%\\Programs\\Horalo" ||
  fail "files missing in $install_dir: $(ls "$install_dir" 2>&1)"
[[ -f $programs/Horalo.lnk ]] && pass "the Start menu has Horalo" || fail "no Start-menu entry in $programs"
entry=$(timeout 60 "$wine" reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
grep -q "DisplayName.*Horalo" <<<"$entry" && grep -q "DisplayVersion.*$version" <<<"$entry" &&
  grep -q 'UninstallString.*uninstall.exe' <<<"$entry" &&
  pass "Apps & features lists Horalo $version with its uninstaller" ||
  fail "the uninstall entry is: $entry"

mkdir -p "$local_app_data/org.horalo.horalo/EBWebView"
echo pins >"$local_app_data/org.horalo.horalo/EBWebView/marker"
timeout 120 "$wine" "$install_dir/uninstall.exe" /S
# The uninstaller runs on from a copy of itself, so that it can remove its own file.
for _ in $(seq 300); do [[ -e $install_dir ]] || break; sleep 0.2; done
[[ ! -e $install_dir ]] && pass "the uninstaller removes the program's folder" ||
  fail "left behind: $(ls "$install_dir" 2>&1)"
[[ ! -e $programs/Horalo.lnk ]] && pass "and the Start-menu entry" || fail "the Start-menu entry stays"
timeout 60 "$wine" reg query "$uninstall_key" >/dev/null 2>&1 &&
  fail "the Apps & features entry stays" || pass "and the Apps & features entry"
[[ $(cat "$local_app_data/org.horalo.horalo/EBWebView/marker" 2>/dev/null) == pins ]] &&
  pass "the user's data folder stays" || fail "the data folder was removed"

echo "$passes passed, $failures failed"
exit $((failures > 0))
