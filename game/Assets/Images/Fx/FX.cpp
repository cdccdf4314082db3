// The data module of the effects sheet, from the shared layout table, with its constant sequence.
#include "game/Assets/Images/Fx/FX.h"

namespace game::sheets {

const eng::SpriteSequence& explodeOut() {
  static const eng::SpriteSequence sequence{"explodeOut", {1, 2, 3, 4, 5, 6, 7}, 500, 0};
  return sequence;
}

const SheetModule& FX() {
  static const SheetModule module(::sheetlayout::kFX, 1, {explodeOut()});
  return module;
}

}  // namespace game::sheets
