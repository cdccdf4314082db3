// Every scene of the game under the name the others use to reach it.
#pragma once

namespace game {

class Game;

void registerScenes(Game& g);

}  // namespace game
