// The "-hd" twin of the Cleaning module, from the shared layout table.
#include "game/Assets/Images/Games/Cleaning/Cleaning-hd.h"

namespace game::sheets {

const SheetModule& Cleaning_hd() {
  static const SheetModule module(::sheetlayout::kCleaning, 2);
  return module;
}

}  // namespace game::sheets
