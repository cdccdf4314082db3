// The data module of the game dialogs' sheet: frames of "Assets/Images/interface/GameDialogs.png" by name.
#pragma once
#include "game/Assets/SheetModule.h"

namespace game::sheets {

const SheetModule& GameDialogs();

}  // namespace game::sheets
