#!/usr/bin/env bash
# Installs the Debian packages that tavo needs to build and play (no
# argument) or also to test (--test) or to make the packages (--package),
# unless they are all there already; --web: what the page needs;
# --windows: what the Windows build and its tests under Wine need.
set -euo pipefail

PACKAGES=(build-essential cmake pkg-config libsdl2-dev libpng-dev libenet-dev)
if [ "${1:-}" = "--test" ]; then
  # GoogleTest; a virtual display for the window tests; the fuzz targets
  # and the sanitizer build; scripts/format.sh (clang-format, and git for
  # the list of files); keys typed into and pictures read from the window
  # of the desktop run (xdotool, xwd); the desktop entry's check.
  PACKAGES+=(libgtest-dev xvfb xauth clang libclang-rt-dev clang-format git xdotool x11-apps desktop-file-utils)
fi
if [ "${1:-}" = "--package" ]; then
  # scripts/package.sh: CPack's Debian package finds the libraries the
  # programs link with dpkg-shlibdeps (dpkg-dev) and file; lintian checks it.
  PACKAGES+=(dpkg-dev file lintian)
fi
if [ "${1:-}" = "--windows" ]; then
  # scripts/windows.sh: the MinGW-w64 cross compiler (posix threads, for
  # std::thread), GoogleTest's sources to build the suite with it, Wine to
  # run the programs and the suite, and for the window's test a virtual
  # display with xdotool and ImageMagick's import.
  PACKAGES=(cmake g++-mingw-w64-x86-64-posix googletest wine64 xvfb xauth xdotool imagemagick)
fi
if [ "${1:-}" = "--web" ]; then
  # The page (scripts/web.sh): emscripten, which needs node and acorn, and
  # for its tests chromium with npm (puppeteer-core).
  PACKAGES=(cmake emscripten node-acorn chromium)
  # A node and npm from elsewhere (nodesource) serve as well as Debian's,
  # and Debian's npm cannot be installed beside them.
  command -v node >/dev/null || PACKAGES+=(nodejs)
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
