#!/usr/bin/env bash
# Sets everything up on Debian 12, builds the game and its resources, and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build=${BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=OFF
cmake --build "$build" -j"$(nproc)"
exec "$build/game/animal_puzzle" --res "$build/res" "$@"
