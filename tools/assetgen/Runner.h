// Runs the generator's tasks: skips those whose outputs exist with an unchanged fingerprint, runs the rest on
// every core in dependency order, shows progress, and records what was made.
#pragma once
#include <string>

#include "Task.h"

namespace assetgen {

struct RunResult {
  int total = 0;
  int ran = 0;
  int skipped = 0;
  int failed = 0;
};

// The stamps file lives in the resource directory, so a fresh directory builds everything.
inline constexpr const char* kStampsFile = ".assetgen-stamps";

RunResult runTasks(const TaskList& tasks, const Context& ctx, int threads);

// A short, stable hash of a fingerprint text (FNV-1a, 64-bit, as hex).
std::string fingerprintHash(const std::string& text);

}  // namespace assetgen
