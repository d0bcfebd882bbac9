#!/usr/bin/env bash
# Installs what is missing, builds tavo and starts it. Arguments go to tavo
# (for example: scripts/play.sh h   for the Hercules screen).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTAVO_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tavo tavo-check tavo_icon
exec build/tavo "$@"
