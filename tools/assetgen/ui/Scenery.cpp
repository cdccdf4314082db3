// placeholder
#include "Ui.h"
namespace assetgen::ui {
void addSceneryTasks(TaskList&, const Context&) {}
}  // namespace assetgen::ui
