#!/usr/bin/env bash
# Builds the resource tree: builds the generator and its pinned npm inputs (in the build folder) and runs it.
# usage: tools/assetgen/build_res.sh [build-dir]   (default: build); the tree lands in <build-dir>/res
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja
fi
cmake --build "$build" --target assetgen assetgen-inputs
"$build/tools/assetgen/assetgen" --res "$build/res" --inputs "$build/assetgen-inputs/node_modules" "${@:2}"
