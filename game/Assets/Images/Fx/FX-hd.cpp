// The "-hd" twin of the FX module, from the shared layout table.
#include "game/Assets/Images/Fx/FX-hd.h"

#include "game/Assets/Images/Fx/FX.h"

namespace game::sheets {

const SheetModule& FX_hd() {
  static const SheetModule module(::sheetlayout::kFX, 2, {explodeOut()});
  return module;
}

}  // namespace game::sheets
