// The pictures the mini-games load by file.
#include "games/Games.h"

namespace assetgen::games {

void addPictureTasks(TaskList&, const Context&) {}

}  // namespace assetgen::games
