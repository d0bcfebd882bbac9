#!/usr/bin/env bash
# tavo for Windows, cross-built with MinGW-w64 into build-windows/ and run
# here under Wine.
#   scripts/windows.sh          build tavo.exe and tavo-check.exe (static, one
#                               file each) and the zip to hand out:
#                               build-windows/tavo-VERSION-windows-x86_64.zip
#   scripts/windows.sh test     also build the unit suite with the cross compiler
#                               and run it under Wine, and compare scripted races
#                               run under Wine with the native program's, and
#                               the window on a virtual display (tests/windows/)
# WINEPREFIX defaults to build-windows/wine, made once and kept; TAVO_JOBS=N
# builds with N jobs instead of one per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-zip}"
case "$mode" in
  zip | test) ;;
  *) echo "usage: scripts/windows.sh [test]" >&2; exit 2 ;;
esac

scripts/install-deps.sh --windows
build=build-windows
tests=OFF
if [ "$mode" = test ]; then tests=ON; fi
# Wine starts fast once its prefix exists: one prefix, made once, no
# debug channels. The build draws the icon under it, and lists each test
# program's cases through it.
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$PWD/$build/wine}"
[ -d "$WINEPREFIX" ] || wineboot --init >/dev/null 2>&1 || true
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DTAVO_TESTS="$tests" -DTAVO_WERROR=ON >/dev/null
cmake --build "$build" -j"${TAVO_JOBS:-$(nproc)}"

# The zip: the programs, the database and the pieces beside them, and the
# documents, in one folder named after the version.
version=$(sed -n 's/^project(tavo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="tavo-$version-windows-x86_64"
stage="$build/stage"
rm -rf "$stage" "$build/$name.zip"
cmake --install "$build" --prefix "$stage/$name" >/dev/null
(cd "$stage" && cmake -E tar cf "../$name.zip" --format=zip "$name")
echo "=== $build/$name.zip ==="
(cd "$stage" && find "$name" -type f | sort)

[ "$mode" = test ] || exit 0
echo "=== the unit suite under Wine ==="
# Under load Wine now and then fails to start a test's process at all (the
# case ends at once, before its first line); such a case gets one more
# start. Every case also runs natively above without a second chance, so a
# fault of the code itself still fails there.
ctest --test-dir "$build" --output-on-failure --repeat until-pass:2 -j"${TAVO_JOBS:-$(nproc)}"
echo "=== scripted races under Wine against the native program ==="
tests/windows/scripted_races.sh "$build/stage/$name/tavo.exe"
echo "=== the window under Wine on a virtual display ==="
tests/windows/window_run.sh "$build/stage/$name/tavo.exe"
