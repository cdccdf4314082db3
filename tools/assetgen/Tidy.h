// Removes from the resource tree the files an older generator left there: see removeUnlisted.
#pragma once
#include <string>
#include <vector>

#include "Task.h"

namespace assetgen {

// Removes from res/ what an earlier generator left and this one no longer makes: in each folder a task
// writes into, a file of a kind made there (a picture, a sound, else by extension) that no task lists or
// may make, and the temporary files of an interrupted run. Nothing outside res/, no folder, no link and no
// hidden file is touched. Each removal is said on the console, in name order; returns the paths removed
// (relative to res/).
std::vector<std::string> removeUnlisted(const TaskList& tasks, const Context& ctx);

}  // namespace assetgen
