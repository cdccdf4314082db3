// The "-hd" twin of the Education module, from the shared layout table.
#include "game/Assets/Images/Games/Education/Education-hd.h"

namespace game::sheets {

const SheetModule& Education_hd() {
  static const SheetModule module(::sheetlayout::kEducation, 2);
  return module;
}

}  // namespace game::sheets
