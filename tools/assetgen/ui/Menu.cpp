// placeholder
#include "Ui.h"
namespace assetgen::ui {
void addMenuTasks(TaskList&, const Context&) {}
}  // namespace assetgen::ui
