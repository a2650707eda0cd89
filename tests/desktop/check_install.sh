#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop finds there: a valid launcher
# entry whose icon, executable and window class all resolve, the hicolor icons at their sizes, and
# metainfo that launches that entry and names the project's version as its release, and the
# launcher search's provider, runner and service files.
#   check_install.sh <build dir> <scratch dir>
set -euo pipefail
build=$1
root=$2
id=org.horalo.horalo
rm -rf "$root"
cmake --install "$build" --prefix "$root/usr" >/dev/null

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

share=$root/usr/share
desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml
[[ -f $desktop ]] || { echo "FAIL: no launcher entry at ${desktop#$root}" >&2; exit 1; }
desktop-file-validate "$desktop" || fail "the installed launcher entry does not validate"

key() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(key Icon) == "$id" ]] || fail "Icon= is '$(key Icon)', the installed icons are named $id"
[[ $(key StartupWMClass) == "$id" ]] || fail "StartupWMClass= is '$(key StartupWMClass)', not $id"
exe=$(key Exec)
[[ -x $root/usr/bin/${exe%% *} ]] || fail "Exec= names '${exe%% *}', which is not installed in bin"

# PNG width and height are the big-endian words at bytes 16 and 20 of the file.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3*256+$4 "x" $7*256+$8 }'; }
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/$id.png
  if [[ ! -f $png ]]; then
    fail "no ${size}x${size} icon"
  elif [[ $(png_size "$png") != "${size}x${size}" ]]; then
    fail "the ${size}x${size} icon is $(png_size "$png")"
  fi
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/$id.svg" 2>/dev/null || fail "no scalable icon"

if [[ -f $metainfo ]]; then
  grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\"" "$metainfo" ||
    fail "the metainfo names no release of the project's version $version"
else
  fail "no metainfo at ${metainfo#$root}"
fi

source "$(dirname "$0")/search_files.sh"
check_search_files "" "$root/usr"

((failures == 0)) && echo "installed layout OK"
exit $((failures > 0))
