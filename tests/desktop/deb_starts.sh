#!/usr/bin/env bash
# Builds the .deb, unpacks it into a scratch root and starts the unpacked executable under Xvfb
# with a window manager, as a user would after installing it: the window must open with the
# launcher entry's window class and the 250 x 250 box icon, and closing it must end the program
# with status 0.
#   deb_starts.sh <build dir> <scratch dir>
set -euo pipefail
build=$1
scratch=$2
id=org.horalo.horalo

if [[ ! -x $build/host/horalo ]]; then
  echo "SKIP: the horalo executable is not built"
  exit 77
fi

rm -rf "$scratch"
mkdir -p "$scratch/pkg" "$scratch/root" "$scratch/home"
source "$(dirname "$0")/deb_package.sh"
build_deb

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libwebkit2gtk-4.1-0 libgtk-3-0 libbrotli1; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] ||
    fail "the package does not depend on $lib"
done
[[ -n $(dpkg-deb -f "$deb" Maintainer) ]] || fail "the package names no maintainer"

dpkg -x "$deb" "$scratch/root"
for f in usr/bin/horalo usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/256x256/apps/$id.png usr/share/icons/hicolor/scalable/apps/$id.svg; do
  [[ -e $scratch/root/$f ]] || fail "the package does not hold /$f"
done
source "$(dirname "$0")/search_files.sh"
check_search_files "$scratch/root" /usr
((failures == 0)) || exit 1

# The session under Xvfb; its findings go to a file so that xvfb-run's own status stays apart.
cat >"$scratch/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -u
root=$1 result=$2 id=$3
openbox >/dev/null 2>&1 &
wm=$!
# Closing goes through the window manager, which asks the window to close (WM_DELETE_WINDOW).
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done

"$root/usr/bin/horalo" >"$result.out" 2>&1 &
app=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^horalo$' | head -n1)
if [[ -z $wid ]]; then
  echo "window=none" >"$result"
else
  {
    echo "window=$wid"
    echo "wm_class=$(xprop -id "$wid" -notype WM_CLASS | sed 's/^WM_CLASS = //')"
    # Each icon is width, height, then width * height ARGB pixels.
    echo "icon=$(xprop -id "$wid" -notype -f _NET_WM_ICON 32c '$0+' _NET_WM_ICON |
                 sed 's/^_NET_WM_ICON//' | tr -d ' ')"
  } >"$result"
  wmctrl -i -c "$wid"
fi
# A program that ignores the close request would hang the test: stop it after a minute.
for _ in $(seq 600); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill "$app" 2>/dev/null && echo "still running a minute after the close request" >>"$result.out"
wait "$app"
echo "exit=$?" >>"$result"
kill "$wm" 2>/dev/null
SESSION
chmod +x "$scratch/session.sh"

export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data XDG_CONFIG_HOME=$scratch/home/config \
       XDG_CACHE_HOME=$scratch/home/cache
xvfb-run -a -s "-screen 0 1920x1080x24" "$scratch/session.sh" "$scratch/root" "$scratch/result" "$id"
cat "$scratch/result"
value() { sed -n "s/^$1=//p" "$scratch/result"; }

if [[ $(value window) == none ]]; then
  cat "$scratch/result.out"
  fail "the unpacked executable opened no window titled \"horalo\""
else
  startup_class=$(sed -n 's/^StartupWMClass=//p' "$scratch/root/usr/share/applications/$id.desktop")
  [[ $(value wm_class) == "\"$startup_class\","* ]] ||
    fail "WM_CLASS is $(value wm_class); the launcher entry expects \"$startup_class\""

  # Find the 250 x 250 entry among the icons and sample it: a corner is transparent, the middle of
  # the glyph's vertical stroke at (125, 177) is opaque white (ARGB).
  read -r corner stroke < <(value icon | awk -F, '
    /^[0-9,]+$/ { for (at = 1; at + 1 <= NF && $at > 0 && $(at + 1) > 0; at += 2 + $at * $(at + 1))
                    if ($at == 250 && $(at + 1) == 250) { found = $(at + 2) " " $(at + 2 + 177 * 250 + 125) } }
    END { print found == "" ? "none none" : found }') || true
  if [[ $corner == none ]]; then
    fail "_NET_WM_ICON holds no 250 x 250 image"
  else
    [[ $corner == 0 ]] || fail "the icon's corner is $corner, not transparent"
    [[ $stroke == 4294967295 ]] || fail "the icon's vertical stroke is $stroke, not opaque white"
  fi
fi
[[ $(value exit) == 0 ]] || { cat "$scratch/result.out"; fail "closing the window ended the program with status $(value exit), not 0"; }

((failures == 0)) && echo "package starts OK"
exit $((failures > 0))
