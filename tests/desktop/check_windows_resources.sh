#!/usr/bin/env bash
# Compiles horalo.exe's resource script with mingw-w64's windres and reads the result back twice:
# our own .res reader checks the icon group, the version block and the manifest entry field by
# field; wrestool lists and extracts them from a PE image that holds only these resources.
#   check_windows_resources.sh <source dir> <build dir> <scratch dir> <res_dump> <windres> <ld>
#                              <project version>
set -euo pipefail
src=$1/host/windows
build=$2
out=$3
res_dump=$4
windres=$5
ld=$6
version=$7

ico=$build/icons/icon.ico
[[ -f $ico ]] || { echo "FAIL: $ico is not built" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"

# The host's C preprocessor stands in for mingw-w64's gcc: the script includes no SDK header.
"$windres" --preprocessor=cpp -I "$build" -O res -o "$out/horalo.res" "$src/horalo.rc"
"$windres" --preprocessor=cpp -I "$build" -O coff -o "$out/horalo_res.o" "$src/horalo.rc"
"$ld" --subsystem windows --entry 0 -o "$out/resources.exe" "$out/horalo_res.o"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$res_dump" "$out/horalo.res" >"$out/dump.txt"
cat >"$out/expected.txt" <<EXPECTED
type=3 name=1 language=1033
  png 250x250
type=14 name=32512 language=1033
  reserved=0 type=1 entries=1
  entry 1: 250x250 colours=0 reserved=0 planes=1 bits=32 icon=1 size-matches=yes
type=16 name=1 language=1033
  fixed signature=0xfeef04bd struct=0x10000 file=$version.0 product=$version.0 flags-mask=0x3f flags=0x0 os=0x40004 type=0x1 subtype=0x0
  StringFileInfo/000004b0/CompanyName="The Horalo developers"
  StringFileInfo/000004b0/FileDescription="horalo"
  StringFileInfo/000004b0/FileVersion="0.1.0"
  StringFileInfo/000004b0/ProductName="horalo"
  StringFileInfo/000004b0/ProductVersion="0.1.0"
  VarFileInfo/Translation=0x0,1200
type=24 name=1 language=1033
EXPECTED
diff -u "$out/expected.txt" "$out/dump.txt" || fail "the compiled resources differ from what horalo.exe must carry (- expected, + compiled)"

wrestool -l "$out/resources.exe" | sed 's/ \[.*//' >"$out/listing.txt"
cat >"$out/expected-listing.txt" <<'EXPECTED'
--type=3 --name=1 --language=1033
--type=14 --name=32512 --language=1033
--type=16 --name=1 --language=1033
--type=24 --name=1 --language=1033
EXPECTED
diff -u "$out/expected-listing.txt" "$out/listing.txt" || fail "wrestool lists other resources"

# The icon is icons/icon.ico's one PNG entry, byte for byte; its data starts after the 22-byte
# header and directory.
wrestool -x --raw --type=3 --name=1 "$out/resources.exe" >"$out/icon.png"
cmp -s "$out/icon.png" <(tail -c +23 "$ico") || fail "icon 1 is not the image of icons/icon.ico"

wrestool -x --raw --type=24 --name=1 "$out/resources.exe" >"$out/manifest.xml"
cmp -s "$out/manifest.xml" "$src/horalo.exe.manifest" || fail "the manifest resource is not horalo.exe.manifest"
manifest=$(tr -s ' \n' '  ' <"$out/manifest.xml")
[[ $(grep -o '<assemblyIdentity' <<<"$manifest" | wc -l) == 1 ]] ||
  fail "the manifest does not declare exactly one assembly"
for attribute in 'type="win32"' 'name="Microsoft.Windows.Common-Controls"' 'version="6.0.0.0"' \
                 'processorArchitecture="\*"' 'publicKeyToken="6595b64144ccf1df"' 'language="\*"'; do
  grep -q "<dependency> <dependentAssembly> <assemblyIdentity [^>]*$attribute" <<<"$manifest" ||
    fail "the Common-Controls dependency lacks $attribute"
done
# Per-monitor-v2 awareness, with the older per-monitor form for Windows before 10 1607; nothing
# else of the application's settings.
grep -q '<application xmlns="urn:schemas-microsoft-com:asm.v3"> <windowsSettings> <dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness> <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware> </windowsSettings> </application>' <<<"$manifest" ||
  fail "the manifest does not ask for per-monitor-v2 DPI awareness alone"
[[ $(grep -o '<windowsSettings>.*</windowsSettings>' <<<"$manifest" | grep -o '<[a-zA-Z]' | wc -l) == 3 ]] ||
  fail "the manifest's windowsSettings hold more than the DPI awareness"
for element in trustInfo compatibility; do
  ! grep -q "<$element" <<<"$manifest" || fail "the manifest declares <$element>"
done

((failures == 0)) && echo "Windows resources OK"
exit $((failures > 0))
