// The data module of the washing game's sheet: frames of "Assets/Images/Games/Cleaning/Cleaning.png" by name.
#pragma once
#include "game/Assets/SheetModule.h"

namespace game::sheets {

const SheetModule& Cleaning();

}  // namespace game::sheets
