// The kit's diagnostic lines go to the engine's console, which tests can read back.
#include "game/common/comp_console.h"

#include "game/Game.h"

namespace game::comp_console {

void construct() {}
void up() {}
void log(const Game& g, const std::string& text) {
  g.console().print(text);
}

}  // namespace game::comp_console
