// The mini-games' part of the generator: its sheets and its pictures.
#include "Task.h"
#include "games/Games.h"

namespace assetgen {

void registerGameTasks(TaskList& tasks, const Context& ctx) {
  games::addSheetTasks(tasks, ctx);
  games::addPictureTasks(tasks, ctx);
}

}  // namespace assetgen
