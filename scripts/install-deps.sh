#!/usr/bin/env bash
# Installs the Debian packages that tavo needs to build, run and test,
# unless they are all there already.
set -euo pipefail

PACKAGES=(build-essential cmake pkg-config libgtest-dev libsdl2-dev libpng-dev xvfb xauth)
if [ "${1:-}" = "--test" ]; then
  # The fuzz targets; scripts/format.sh.
  PACKAGES+=(clang libclang-rt-dev clang-format)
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
