#!/usr/bin/env bash
# tavo in a web page: builds build-web/ with emscripten (index.html is the
# page) and serves it on this machine.
#   scripts/web.sh          build, then serve at http://127.0.0.1:8032/ (PORT=N for another)
#   scripts/web.sh build    only build
#   scripts/web.sh test     lint, build, then compare the page with the native program
#                           (TAVO_NATIVE, default build-test/tavo): under node, and in
#                           chromium when it is installed
#   scripts/web.sh lint     only check the page's JavaScript (web/*.js, tests/web/*.js) with ESLint
#   scripts/web.sh measure  build, then what the page costs (size, first frame, CPU and
#                           memory against floor pages of our own: tests/web/measure.js)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-serve}"
case "$mode" in
  serve | build | test | measure | lint) ;;
  *) echo "usage: scripts/web.sh [build | test | measure | lint]" >&2; exit 2 ;;
esac

scripts/install-deps.sh --web
# The page tests' tools (tests/web/package.json, locked): puppeteer-core,
# which drives the installed chromium and downloads none, and ESLint.
if [ "$mode" = test ] || [ "$mode" = lint ] || [ "$mode" = measure ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
if [ "$mode" = test ] || [ "$mode" = lint ]; then
  echo "=== ESLint: web/*.js, tests/web/ ==="
  tests/web/node_modules/.bin/eslint --config tests/web/eslint.config.js web tests/web
  [ "$mode" = lint ] && exit 0
fi

# Debian's emscripten finds its JavaScript parser (acorn) only there.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# emscripten keeps the system libraries it builds in a cache; where its own
# is not writable (not root), one in the user's cache serves.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/tavo-emscripten"
fi
# Said every time: a build folder configured where ccache was keeps asking
# for it after it has gone.
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=)
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build-web -j"$(nproc)"
echo "The page: build-web/index.html ($(du -cb build-web/tavo.js build-web/tavo.wasm | tail -1 | cut -f1) bytes of program)"

case "$mode" in
  build) ;;
  serve)
    echo "Serving on http://127.0.0.1:${PORT:-8032}/ (Ctrl+C ends)"
    exec node web/serve.js build-web "${PORT:-8032}"
    ;;
  test)
    export TAVO_NATIVE="${TAVO_NATIVE:-build-test/tavo}"
    export TAVO_WEB=build-web
    if [ ! -x "$TAVO_NATIVE" ]; then
      echo "scripts/web.sh test: no native program at $TAVO_NATIVE (build it first, or set TAVO_NATIVE)" >&2
      exit 2
    fi
    if ! command -v chromium >/dev/null && [ -z "${CHROMIUM:-}" ]; then
      echo "No chromium: only the check under node runs."
      export TAVO_WEB_NODE_ONLY=1
    fi
    node --test tests/web/web_test.js tests/web/serve_test.js tests/web/installed_test.js tests/web/sharp_test.js
    ;;
  measure)
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    TAVO_WEB=build-web node tests/web/measure.js
    ;;
esac
