#!/usr/bin/env bash
# Installs what Horalo needs on Debian 12. Idempotent: packages already present are not fetched again,
# except tzdata, which is brought to the newest version the archive has: zone rules change with the
# law, and Horalo's follow the system's.
#   scripts/setup.sh        what building and running need
#   scripts/setup.sh test   that plus what the tests need
#   scripts/setup.sh bench  that plus what bench/run compares Horalo with
#   scripts/setup.sh windows that plus what the Windows cross build and its tests under Wine need
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(
  build-essential cmake pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev nlohmann-json3-dev
  librsvg2-bin libicu-dev icu-devtools tzdata
  bubblewrap xdg-dbus-proxy
)
test_packages=(
  libgtest-dev googletest
  xvfb xauth openbox x11-utils x11-apps xdotool xclip wmctrl dbus-daemon dbus-bin
  at-spi2-core gir1.2-atspi-2.0 python3-gi gir1.2-glib-2.0 libglib2.0-bin
  webkit2gtk-driver chromium gnuplot-nox
  clang libclang-rt-14-dev
  desktop-file-utils appstream binutils-mingw-w64-x86-64 icoutils dpkg-dev
  python3-icalendar
)
# The desktop's own clock app, started beside Horalo by bench/run.
bench_packages=(
  gnome-clocks
)
# The Windows cross build: the compilers, Wine to run its tests, NSIS for the installer. The
# build fetches the WebView2 SDK with the machine's dotnet client when it has one.
windows_packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 nsis libgtest-dev googletest
  nlohmann-json3-dev xvfb xauth xdotool
)

packages=("${build_packages[@]}")
if [[ "${1:-}" == bench ]]; then
  packages+=("${bench_packages[@]}")
fi
if [[ "${1:-}" == windows ]]; then
  packages+=("${windows_packages[@]}")
fi
if [[ "${1:-}" == test || "${1:-}" == bench ]]; then
  packages+=("${test_packages[@]}")
  command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
apt_install() {
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$@"
}

if ((${#missing[@]})); then
  "${sudo[@]}" apt-get update -qq
  apt_install -o DPkg::Lock::Timeout=300 "${missing[@]}"
elif ! "${sudo[@]}" apt-get update -qq; then
  # Offline, the tzdata already installed still serves.
  echo "setup.sh: could not update the package lists; tzdata stays at $(dpkg-query -W -f='${Version}' tzdata)" >&2
fi

tzdata_installed=$(dpkg-query -W -f='${Version}' tzdata 2>/dev/null || true)
tzdata_candidate=$(apt-cache policy tzdata | sed -n 's/^ *Candidate: //p')
if [[ -n $tzdata_candidate && $tzdata_candidate != "(none)" &&
      $tzdata_candidate != "$tzdata_installed" ]]; then
  apt_install --only-upgrade tzdata
  echo "setup.sh: tzdata $tzdata_installed -> $(dpkg-query -W -f='${Version}' tzdata)"
fi

# The tests take the Windows toolchain where the machine can have it; scripts/test says what it
# skips when it could not be installed (Wine runs the tests on x86-64 only).
if [[ "${1:-}" == test && $(uname -m) == x86_64 ]]; then
  windows_missing=()
  for p in "${windows_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || windows_missing+=("$p")
  done
  if ((${#windows_missing[@]})) && ! apt_install -o DPkg::Lock::Timeout=300 "${windows_missing[@]}"; then
    echo "setup.sh: the Windows toolchain could not be installed" >&2
  fi
fi

if [[ "${1:-}" == test || "${1:-}" == bench ]] && [[ -f tests/page/package-lock.json ]]; then
  (cd tests/page && npm ci --no-audit --no-fund --loglevel=error)
fi
