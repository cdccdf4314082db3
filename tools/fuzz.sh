#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each one for a short fixed time
# (FUZZ_SECONDS, 20 by default). A crash or sanitizer report in any of them fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-20}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGAME_FUZZ=ON -DGAME_SANITIZE=ON -DGAME_BENCH=OFF >/dev/null
ninja -C "$build" -j"${FUZZ_JOBS:-8}" fuzz_targets

failed=()
mkdir -p "$build/artifacts"
for seedfile in "$build"/tests/fuzz/seeds/*; do
  name="$(basename "$seedfile")"
  bin="$build/tests/fuzz/$name"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  read -ra seeds <"$seedfile" || true
  echo "fuzz: $name for ${seconds} s"
  if "$bin" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
    "$corpus" "${seeds[@]}" >"$build/$name.log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$build/$name.log" | sed "s/^/fuzz: $name /" || true
  else
    echo "fuzz: $name FAILED; the last lines of $build/$name.log:"
    tail -n 40 "$build/$name.log"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: every target ran ${seconds} s without a crash"
