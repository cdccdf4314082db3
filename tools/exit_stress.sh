#!/usr/bin/env bash
# Runs test binaries many times at once while the machine is kept busy, and counts every run that did
# not end cleanly: a non-zero status, a signal, a hang, or a heap or sanitizer diagnostic printed after
# the tests passed. The GL driver's threads and the process's exit meet here, which a quiet machine
# hides.
#   tools/exit_stress.sh [-b BUILD_DIR] [-n RUNS] [-j PARALLEL] [-l LOADERS] [-t SECONDS] [-- TEST:FILTER ...]
# Each TEST:FILTER names a test binary of the build folder (engine_tests, game_tests) and a gtest filter.
# Works on any build folder: Release, the sanitized Debug one, or a ThreadSanitizer one.
set -uo pipefail
cd "$(dirname "$0")/.."
build=build
runs=60
parallel=15
loaders=$(nproc)
limit=120
while getopts "b:n:j:l:t:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    n) runs=$OPTARG ;;
    j) parallel=$OPTARG ;;
    l) loaders=$OPTARG ;;
    t) limit=$OPTARG ;;
    *) sed -n '2,9p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
cases=("$@")
if [[ ${#cases[@]} -eq 0 ]]; then
  cases=(
    "engine_tests:RenderResources.MissingPictureAndMaskFileSayOnceAndDrawTheRest"
    "engine_tests:RenderGolden.*"
    "game_tests:CelebrationPlay.*"
  )
fi
for c in "${cases[@]}"; do
  bin=$build/tests/${c%%:*}
  [[ -x $bin ]] || { echo "no test binary $bin (build it first)" >&2; exit 2; }
done

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
out=$(mktemp -d)
load_pids=()
stop_load() {
  # KILL: SDL turns a TERM into a quit event, which the benchmark never reads.
  for p in "${load_pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
  for p in "${load_pids[@]}"; do wait "$p" 2>/dev/null; done
  load_pids=()
}
trap 'stop_load; rm -rf "$out"' EXIT
trap 'exit 130' INT TERM

# The load: the sprite benchmark when the folder has one (it keeps the rasteriser's threads busy too),
# and plain busy loops on every core.
if [[ -x $build/bench/engine_bench ]]; then
  LP_NUM_THREADS=8 "$build/bench/engine_bench" --benchmark_filter=SpritesFrame --benchmark_min_time=3600 \
    >/dev/null 2>&1 &
  load_pids+=($!)
fi
for ((i = 0; i < loaders; ++i)); do
  bash -c 'while :; do :; done' &
  load_pids+=($!)
done

sleep 3  # the load at full strength before the first run

# One run: the status, and whether its output carries a diagnostic of a heap fault or a sanitizer.
run_one() {
  local k=$1 c=${cases[$(($1 % ${#cases[@]}))]}
  local bin=$build/tests/${c%%:*} filter=${c#*:} log=$out/run-$1.log status
  timeout -k 5 "$limit" "$bin" --gtest_filter="$filter" >"$log" 2>&1
  status=$?
  if [[ $status -eq 124 || $status -eq 137 ]]; then
    echo "hung: $c (run $k)"
  elif [[ $status -ne 0 ]]; then
    echo "status $status: $c (run $k)"
  elif grep -qE "free\(\)|double free|corruption|Sanitizer|Segmentation|Aborted|runtime error" "$log"; then
    echo "diagnostic: $c (run $k)"
  else
    return 0
  fi
  grep -E "free\(\)|corruption|Sanitizer|SUMMARY|runtime error|PASSED|FAILED" "$log" | head -4 | sed 's/^/    /'
  return 1
}

echo "exit stress: ${#cases[@]} case(s), $runs runs, $parallel at a time, $loaders busy loops, build $build"
failed=0 passed=0 running=0
pids=()
for ((k = 0; k < runs; ++k)); do
  run_one "$k" &
  pids+=($!)
  if ((${#pids[@]} >= parallel)); then
    if wait "${pids[0]}"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do
  if wait "$p"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
stop_load
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
