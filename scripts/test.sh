#!/usr/bin/env bash
# Installs what is missing, builds tavo with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j"$(nproc)"
# The window tests want a display; a virtual one serves where there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build-test --output-on-failure -j"$(nproc)"
else
  ctest --test-dir build-test --output-on-failure -j"$(nproc)"
fi

# The page: built and compared with the native program where emscripten is
# installed (CI installs it); in chromium too where that is installed.
if command -v emcc >/dev/null; then
  TAVO_NATIVE=build-test/tavo scripts/web.sh test
fi
