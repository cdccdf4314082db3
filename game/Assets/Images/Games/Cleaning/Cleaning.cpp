// The data module of the washing game's sheet, from the shared layout table.
#include "game/Assets/Images/Games/Cleaning/Cleaning.h"

namespace game::sheets {

const SheetModule& Cleaning() {
  static const SheetModule module(::sheetlayout::kCleaning, 1);
  return module;
}

}  // namespace game::sheets
