// The mini-games' resources: the four packed sheets with their "-hd" twins, and the pictures the games load
// by file (the quiz's brush, mask and next-mode cards, the washing game's glow, panel and backdrops, the
// sorting game's tiles, holders, habitats and masks).
#pragma once
#include <string>

#include "Task.h"

namespace assetgen::games {

void addSheetTasks(TaskList& tasks, const Context& ctx);
void addPictureTasks(TaskList& tasks, const Context& ctx);
// Changes whenever this module's sources, the shared sheet table or the icon sets change.
const std::string& gamesFingerprint(const Context& ctx);

// A contact sheet of every frame of the four sheets, cut from the packed pictures of an existing tree at
// base size (scale 1) or from the "-hd" pictures (scale 2); `only` names one sheet ("FX"). Returns the
// number of frames drawn.
int writeFrameContactSheet(const std::string& resDir, const std::string& outPng, int scale,
                           const std::string& only = {});

}  // namespace assetgen::games
