#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds a release build and starts BORA with the given data folder (default ~/BORA) as its
# current folder: the program keeps its tables in the folder it starts in.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
data=${1:-"$HOME/BORA"}

"$top/scripts/install-deps.sh"
# A compiler cache makes a second build after a small change take minutes.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$top" -B "$top/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DBORA_BUILD_TESTS=OFF -DBORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$top/build-release" --target bora
mkdir -p "$data"
cd "$data"
exec "$top/build-release/src/app/bora"
