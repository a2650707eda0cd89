#!/usr/bin/env bash
# Installs the .deb into a scratch root with a dpkg database of its own (the machine's stays as it
# is), then tzdata packages made up for the test, as tzdata updates arrive on a user's machine. The
# package's trigger must convert the zone rules again for a newer tz edition, and keep them for an
# older or an unreadable one without failing the update.
#   deb_trigger.sh <build dir> <scratch dir>
set -euo pipefail
build=$1
scratch=$2
root=$scratch/root
rules=usr/share/horalo/icu/zoneinfo64.res

rm -rf "$scratch"
mkdir -p "$scratch/pkg" "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" \
         "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
source "$(dirname "$0")/deb_package.sh"
build_deb

# Maintainer scripts run outside a chroot with DPKG_ROOT set, as dpkg runs them for another root.
in_root() {
  dpkg --root="$root" --log=/dev/null --force-not-root --force-script-chrootless \
       --force-downgrade "$@"
}
# The TZVersion of the installed rules, read back with ICU's own tool.
edition() {
  rm -rf "$scratch/derb" && mkdir "$scratch/derb"
  derb -s "$root/${rules%/*}" -d "$scratch/derb" zoneinfo64.res 2>/dev/null &&
    sed -n 's/^ *TZVersion *{ *"\([^"]*\)".*/\1/p' "$scratch/derb/zoneinfo64.txt"
}
# A tzdata package holding one compiled zone and a tzdata.zi that starts with the given line.
tzdata_deb() {
  local version=$1 first_line=$2 dir=$scratch/tzdata-$1
  mkdir -p "$dir/DEBIAN" "$dir/usr/share/zoneinfo/America"
  cat >"$dir/DEBIAN/control" <<CONTROL
Package: tzdata
Version: $version-0
Architecture: all
Maintainer: Horalo tests <tests@horalo.org>
Description: time zone data made up for a test
CONTROL
  printf '%s\nZ America/Vancouver -8:12:28 - LMT 1884\n' "$first_line" \
    >"$dir/usr/share/zoneinfo/tzdata.zi"
  cp /usr/share/zoneinfo/America/Vancouver "$dir/usr/share/zoneinfo/America/"
  dpkg-deb --root-owner-group -Zgzip -z1 --build "$dir" "$scratch/tzdata_$version.deb" >/dev/null
  echo "$scratch/tzdata_$version.deb"
}

# dpkg processes a trigger only for a package whose dependencies are met: the scratch database
# lists each of them as installed, without its files.
for dep in $(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/[|(].*//'); do
  printf 'Package: %s\nStatus: install ok installed\nVersion: 999\nArchitecture: all\n%s\n\n' \
    "$dep" 'Maintainer: Horalo tests <tests@horalo.org>
Description: stands in for the machine'"'"'s own package' >>"$root/var/lib/dpkg/status"
done

# Without any tzdata in the root the conversion has nothing to read: the package still installs.
in_root -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "the package did not install"; }
built=$(edition)
[[ -n $built ]] || fail "the installed package holds no readable $rules"
[[ -x $root/usr/libexec/horalo/zoneinfo_gen ]] || fail "the package holds no converter in /usr/libexec/horalo"
echo "installed: rules $built"

# version of the made-up tzdata | its tzdata.zi's first line | the rules' edition afterwards
cases=(
  "2099a|# version 2099a|2099a"
  "2000a|# version 2000a|2099a"
  "2099b|# tzdb garbled|2099a"
  "2099c|# version 2099c|2099c"
)
for c in "${cases[@]}"; do
  IFS='|' read -r version first_line expected <<<"$c"
  # apt ends every run by processing the triggers still pending, as here.
  if ! { in_root -i "$(tzdata_deb "$version" "$first_line")" &&
         in_root --triggers-only --pending; } >"$scratch/dpkg.log" 2>&1; then
    cat "$scratch/dpkg.log"
    fail "installing tzdata $version failed"
  fi
  status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' horalo)
  [[ $status == "install ok installed" ]] || fail "after tzdata $version horalo is '$status'"
  got=$(edition)
  echo "tzdata $version ($first_line): rules $got"
  [[ $got == "$expected" ]] || fail "after tzdata $version the rules are '$got', not $expected"
done

((failures == 0)) && echo "the package's rules follow tzdata"
exit $((failures > 0))
