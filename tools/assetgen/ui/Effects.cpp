// placeholder
#include "Ui.h"
namespace assetgen::ui {
void addEffectTasks(TaskList&, const Context&) {}
}  // namespace assetgen::ui
