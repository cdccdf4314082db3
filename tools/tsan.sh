#!/usr/bin/env bash
# Builds the engine's tests with ThreadSanitizer in build-tsan and runs those that use threads: the
# network worker, the first screen built beside the window, the libraries loaded once from any thread, the
# pictures decoded ahead off the frame, the mixer's callbacks and its loading thread. Any
# report fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TSAN_BUILD_DIR:-$root/build-tsan}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DGAME_TSAN=ON -DGAME_BENCH=OFF >/dev/null
ninja -C "$build" -j"${TSAN_JOBS:-$(nproc)}" engine_tests
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tools/tsan.supp ${TSAN_OPTIONS:-}"
filter='DesktopWindow.*:ObjectPool.*:RuntimeLibrary.*:NetworkTest.*:FakeNetwork.*:PictureCache.*:RenderMemory.*:FrameWalk.*:AudioTest.*:LaterLoadTest.*:SdlAudioTest.*:NoDeviceTest.*:SoundInfo.*'
"$build/tests/engine_tests" --gtest_filter="$filter" --gtest_brief=1
echo "tsan: the threaded engine tests ran clean"
