// The bounds a benchmark checks: one found broken fails the run, and the benchmark still reports what it
// measured.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace eng::bench {

// The bounds found broken in this process, for main's exit status.
inline std::vector<std::string>& brokenBounds() {
  static std::vector<std::string> broken;
  return broken;
}

// Fails the run for `why` and keeps its figures: Google Benchmark drops every counter of a run skipped
// with an error (and reports its times as 0), so the reason goes in the run's label instead, and the
// program ends in failure once every benchmark has reported.
inline void failBound(benchmark::State& state, const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  state.SetLabel(why);
  brokenBounds().push_back(why);
}

}  // namespace eng::bench
