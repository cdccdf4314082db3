// placeholder
#include "Ui.h"
namespace assetgen::ui {
void addParentsTasks(TaskList&, const Context&) {}
}  // namespace assetgen::ui
