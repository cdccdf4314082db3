// The kit's diagnostic line writer: short progress lines of the kit's screens on the engine's console.
#pragma once
#include <string>

namespace game {
class Game;
}

namespace game::comp_console {

void construct();
void up();
// One diagnostic line.
void log(const Game& g, const std::string& text);

}  // namespace game::comp_console
