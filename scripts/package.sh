#!/usr/bin/env bash
# Builds tavo's packages from a Release build of their own in build-package/:
# a Debian package (tavo_VERSION_ARCH.deb) and a tarball, both made by CPack
# from the install rules, then checks the Debian package with lintian.
#   scripts/package.sh          build both packages and check the .deb
#   scripts/package.sh --try    also install the .deb into a temporary root
#                               and run the installed program from there
# The compiler and linker flags are Debian's (dpkg-buildflags).
set -euo pipefail
cd "$(dirname "$0")/.."

try=false
case "${1:-}" in
  "") ;;
  --try) try=true ;;
  *) echo "usage: scripts/package.sh [--try]" >&2; exit 2 ;;
esac

scripts/install-deps.sh --package
# Debian's hardening, all of it; CMake reads no CPPFLAGS, so the
# preprocessor's flags (the fortified functions) go with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DTAVO_TESTS=OFF -DCMAKE_INSTALL_BINDIR=games >/dev/null
cmake --build build-package -j"$(nproc)"
rm -f build-package/tavo_*.deb build-package/tavo-*.tar.gz
(cd build-package && cpack)

deb=$(ls build-package/tavo_*.deb)
echo "=== lintian $deb ==="
# Errors and warnings fail; the notes shown beside them are explained in
# CONTRIBUTING.md (Releasing).
lintian --fail-on error,warning --display-info "$deb"

$try || exit 0
echo "=== the .deb installed into a temporary root ==="
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
# dpkg itself installs the package into the root, with a database of its own
# there: every file of the package's list must arrive. The dependencies are
# this machine's, not the empty root's.
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
force=--force-depends
[ "$(id -u)" = 0 ] || force+=,not-root
dpkg --root="$root" "$force" --install "$deb"

# The same files as cmake --install puts into a prefix, apart from what only
# Debian wants: its changelog and the gzip of the manual pages and changelog.
cmake --install build-package --prefix "$root/plain/usr" >/dev/null
diff -u --label "cmake --install" --label "the .deb" \
  <(cd "$root/plain" && find . -type f | sed 's/^\.//' | sort) \
  <(dpkg --root="$root" --listfiles tavo | while read -r f; do [ -f "$root$f" ] && echo "$f"; done |
    sed 's/\.gz$//' | grep -vx /usr/share/doc/tavo/changelog | sort)

tavo="$root/usr/games/tavo"
"$tavo" --version
# A scripted two-player race on track 1, headless, started from another
# folder: the program finds its database in the root's share/tavo, relative
# to itself, and the race runs to its winner.
script="$root/race.txt"
printf 'keys 1\nat 2 B\nat 300 W\nat 300.1 O\nend 9000\n' >"$script"
(cd / && "$tavo" --headless --no-records --script "$script" </dev/null) >"$root/race.log"
grep -q "^Bahn 1:  Rundkurs" "$root/race.log"
grep "^Sieger: links" "$root/race.log"
"$root/usr/games/tavo-check" | tail -1
