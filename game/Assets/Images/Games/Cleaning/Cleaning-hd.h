// The "-hd" twin of the Cleaning module: the same frames at twice the size, for the picture
// "Assets/Images/Games/Cleaning/Cleaning-hd.png".
#pragma once
#include "game/Assets/SheetModule.h"

namespace game::sheets {

const SheetModule& Cleaning_hd();

}  // namespace game::sheets
