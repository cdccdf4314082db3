// The data module of the game dialogs' sheet, from the shared layout table.
#include "game/Assets/Images/interface/GameDialogs.h"

namespace game::sheets {

const SheetModule& GameDialogs() {
  static const SheetModule module(::sheetlayout::kGameDialogs, 1);
  return module;
}

}  // namespace game::sheets
