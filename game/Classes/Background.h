// The jungle background picture as a group, its top-left corner at the group's origin.
#pragma once
#include <memory>

#include "engine/display/Group.h"

namespace game {

class Game;

namespace Background {
std::shared_ptr<eng::Group> construct(Game& g, eng::Group* parent);
}

}  // namespace game
