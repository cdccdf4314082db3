// The "-hd" twin of the GameDialogs module: the same frames at twice the size, for the picture
// "Assets/Images/interface/GameDialogs-hd.png".
#pragma once
#include "game/Assets/SheetModule.h"

namespace game::sheets {

const SheetModule& GameDialogs_hd();

}  // namespace game::sheets
