// Every scene of the game under the name the others use to reach it.
#pragma once
#include <string>

#include "engine/core/Value.h"

namespace game {

class Game;

void registerScenes(Game& g);

// Opens a scene by its name at once, with no effect, as a start-up option of the desktop program does (a
// puzzle, or a screen no other screen opens). False, with a fault line, when no scene has that name.
bool openSceneByName(Game& g, const std::string& name, eng::Value params = eng::Value::object());

}  // namespace game
