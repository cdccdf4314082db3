// The facts popup's photos: for each of the 82 animals its number of 878 x 487 JPEG scenes, in the tree of
// the remote photo host, and the same scenes numbered in a corner as the download tests' fixtures.
#pragma once
#include <string>

#include "Task.h"

namespace assetgen {

// The photo tree inside res/ (the default photo host is a file URL of it).
inline constexpr const char* kPhotoTree = "qmb-animals/AnimalsImages/";
// The fixtures sit beside res/ in the build tree, since the game does not ship them.
inline constexpr const char* kPhotoFixtureTree = "../test-fixtures/qmb-animals/AnimalsImages/";

// `icons` is the fingerprint of the icon sets the scenes are drawn from.
void registerPhotoTasks(TaskList& tasks, const Context& ctx, const std::string& icons);

}  // namespace assetgen
