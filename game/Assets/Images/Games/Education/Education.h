// The data module of the quiz's sheet: frames of "Assets/Images/Games/Education/Education.png" by name.
#pragma once
#include "game/Assets/SheetModule.h"

namespace game::sheets {

const SheetModule& Education();

}  // namespace game::sheets
