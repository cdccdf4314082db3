// The "-hd" twin of the GameDialogs module, from the shared layout table.
#include "game/Assets/Images/interface/GameDialogs-hd.h"

namespace game::sheets {

const SheetModule& GameDialogs_hd() {
  static const SheetModule module(::sheetlayout::kGameDialogs, 2);
  return module;
}

}  // namespace game::sheets
