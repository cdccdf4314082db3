// The data module of the effects sheet: frames of "Assets/Images/Fx/FX.png" by name, and the one sprite
// sequence over them, "explodeOut" (the seven explosion frames in 500 ms, repeating), that the washing
// tools' bursts play.
#pragma once
#include "game/Assets/SheetModule.h"

namespace game::sheets {

const SheetModule& FX();

// The sequence the module's `getSequenceData` answers.
const eng::SpriteSequence& explodeOut();

}  // namespace game::sheets
