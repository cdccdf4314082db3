// The kit's diagnostic lines go to the engine's console, which tests can read back.
#include "game/common/comp_console.h"

#include "engine/core/Console.h"

namespace game::comp_console {

void construct() {}
void up() {}
void log(const std::string& text) {
  eng::Console::print(text);
}

}  // namespace game::comp_console
