#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages that BORA needs to build, run and test, when missing.
# With --fuzz also the compiler of the libFuzzer target (tests/fuzz: clang 16 or later, which has
# std::source_location with libstdc++).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-tools-dev qt6-svg-dev libqt6opengl6-dev qt6-translations-l10n libgl-dev libxkbcommon-x11-dev
  libzip-dev zlib1g-dev libxml2-dev libxml2-utils
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev sqlite3
  python3-dbf poppler-utils zip unzip
  xvfb xauth xdotool imagemagick
  fonts-dejavu-core fonts-liberation2
)
[ "${1:-}" = "--fuzz" ] && packages+=(clang-16 libclang-rt-16-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
