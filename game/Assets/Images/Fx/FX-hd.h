// The "-hd" twin of the FX module: the same frames at twice the size, for the picture
// "Assets/Images/Fx/FX-hd.png".
#pragma once
#include "game/Assets/SheetModule.h"

namespace game::sheets {

const SheetModule& FX_hd();

}  // namespace game::sheets
