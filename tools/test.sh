#!/usr/bin/env bash
# Sets everything up on Debian 12, checks the sources' format, runs every test under the address and
# undefined-behaviour sanitizers, the engine's threaded tests under ThreadSanitizer, then the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/format_check.sh
build=${BUILD_DIR:-build-ci}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_WERROR=ON
cmake --build "$build" -j"$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
(cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 600)
bash tools/tsan.sh
if [ -x tools/fuzz.sh ]; then bash tools/fuzz.sh; fi
