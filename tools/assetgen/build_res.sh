#!/usr/bin/env bash
# Builds the resource tree: installs the pinned npm inputs when missing, builds the generator and runs it.
# usage: tools/assetgen/build_res.sh [build-dir]   (default: build); the tree lands in <build-dir>/res
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
if [ ! -d "$here/node_modules/@iconify-json/noto" ] || [ ! -d "$here/node_modules/@iconify-json/mdi" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja
fi
cmake --build "$build" --target assetgen
"$build/tools/assetgen/assetgen" --res "$build/res" "${@:2}"
