#!/usr/bin/env bash
# Start-up time of the desktop program, headless: from exec to the landing screen's first frame and to
# the landing settled, the median of N runs of a Release build.
#   tools/bench_startup.sh [-n RUNS] [-b BUILD_DIR] [-- extra program options]
# Each run is exec'd by a small wrapper that hands its monotonic time of the exec to the program
# (GAME_EXEC_MONOTONIC_NS), which prints its times with --timing and exits. The runs share a settings
# store of their own, in a fresh home, so the user's settings are left alone; one run before the measured
# ones makes it, so every measured run is a second launch.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=20
build=${BUILD_DIR:-build-release}
while getopts "n:b:" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    b) build=$OPTARG ;;
    *) echo "usage: $0 [-n RUNS] [-b BUILD_DIR] [-- program options]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=OFF >/dev/null
fi
if ! grep -q "CMAKE_BUILD_TYPE:STRING=Release" "$build/CMakeCache.txt"; then
  echo "warning: $build is not a Release build" >&2
fi
cmake --build "$build" --target animal_puzzle resources -j"$(nproc)" >/dev/null

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config TMPDIR=$home
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
program=("$build/game/animal_puzzle" --res "$build/res" --timing "$@")

run_once() {
  python3 - "${program[@]}" <<'EOF'
import os, sys, time
os.environ["GAME_EXEC_MONOTONIC_NS"] = str(time.clock_gettime_ns(time.CLOCK_MONOTONIC))
os.execv(sys.argv[1], sys.argv[1:])
EOF
}

run_once >/dev/null 2>&1 || true
out=$home/times.txt
: >"$out"
for ((i = 1; i <= runs; ++i)); do
  line=$(run_once 2>&1 | grep "^start-up, ms from exec" || true)
  if [[ -z $line ]]; then
    echo "run $i: no start-up line" >&2
    continue
  fi
  echo "$line" >>"$out"
done

python3 - "$out" "$runs" <<'EOF'
import re, statistics, sys
lines = open(sys.argv[1]).read().splitlines()
if not lines:
    sys.exit("no run printed its times")
marks = {}
order = []
for line in lines:
    for name, ms in re.findall(r"([a-z][a-z ]*?) (\d+\.\d+)", line.split("):", 1)[1]):
        name = name.strip()
        if name not in marks:
            marks[name] = []
            order.append(name)
        marks[name].append(float(ms))
print(f"{len(lines)} of {sys.argv[2]} runs, ms from exec: median (min - max)")
for name in order:
    v = marks[name]
    print(f"  {name:12s} {statistics.median(v):7.1f}  ({min(v):.1f} - {max(v):.1f})")
goals = {"first frame": 150, "settled": 400}
for name, goal in goals.items():
    if name in marks:
        m = statistics.median(marks[name])
        print(f"{name}: median {m:.1f} ms, goal under {goal} ms: {'met' if m < goal else 'MISSED'}")
EOF
