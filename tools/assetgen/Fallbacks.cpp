// Empty registrations for modules that are not in the tree yet, so the generator builds and runs with any
// subset of them; a module's own definition replaces these at link time.
#include "Task.h"

namespace assetgen {

__attribute__((weak)) void registerPictureTasks(TaskList&, const Context&) {}
__attribute__((weak)) void registerUiTasks(TaskList&, const Context&) {}
__attribute__((weak)) void registerSoundTasks(TaskList&, const Context&) {}
__attribute__((weak)) void registerCharacterTasks(TaskList&, const Context&) {}

}  // namespace assetgen
