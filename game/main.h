// The second start-up module: the platform prepared, the shared services made and bound, the global
// sound effects loaded, the backdrop laid under every scene, the stored switches applied, and the first
// scene opened.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace game {

class Game;

// The 58 effects every screen may play: name and file.
const std::vector<std::pair<std::string, std::string>>& globalEffects();

void main(Game& g);

}  // namespace game
