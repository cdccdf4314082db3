// The "-hd" twin of the Education module: the same frames at twice the size, for the picture
// "Assets/Images/Games/Education/Education-hd.png".
#pragma once
#include "game/Assets/SheetModule.h"

namespace game::sheets {

const SheetModule& Education_hd();

}  // namespace game::sheets
